// Every text an operator reads on the main window's pages, the information page and the dialogs
// fits its widget, in English and in each shipped translation, in the fonts the program maps at
// start-up and with its style sheet: captions, button texts, group titles and every drop-down item;
// and every drop-down's open list shows its items whole.

#include "JobPrintSim.h"
#include "ParvexMessage.h"
#include "ParvexResources.h"
#include "ProgramFixture.h"
#include "QAbout.h"
#include "QHeightSystem.h"
#include "QHistory.h"
#include "QStatusMessage.h"
#include "QUpgradeBiosDlg.h"
#include "ShowEstimatedInk.h"
#include "StartUp.h"
#include "WBParvex.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyleOption>
#include <QTabWidget>
#include <QTextBoundaryFinder>
#include <QTextDocument>
#include <QTextLayout>
#include <QToolButton>
#include <QTranslator>
#include <QtMath>
#include <QtTest>

#include <functional>

namespace {

QString LanguageFolder()
{
    return QStringLiteral(PARVEX_PROGRAM_DIR "/language");
}

// Where a widget sits: its named ancestors up to the window.
QString PathOf(const QWidget* w)
{
    QStringList names;
    for (const QWidget* p = w; p; p = p->parentWidget()) {
        const QString name = p->objectName();
        if (!name.isEmpty() && !name.startsWith(QLatin1String("qt_")))
            names.prepend(name);
        if (p->isWindow())
            break;
    }
    if (w->objectName().isEmpty())
        names << QString::fromLatin1(w->metaObject()->className());
    return names.join(QLatin1Char('/'));
}

QString PlainText(const QString& text, Qt::TextFormat format)
{
    if (format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(text))) {
        QTextDocument document;
        document.setHtml(text);
        return document.toPlainText();
    }
    return text;
}

// A button's text as drawn: "&&" stands for "&", a lone "&" marks the shortcut and is not drawn.
QString DrawnButtonText(QString text)
{
    text.replace(QLatin1String("&&"), QChar(0x1));
    text.remove(QLatin1Char('&'));
    text.replace(QChar(0x1), QLatin1Char('&'));
    return text;
}

// Measures each shown text with its widget's own font against the room the widget draws it in, as
// the style lays that room out under the program's style sheet: a push button's border and padding,
// a check box's or radio button's indicator and spacing, a drop-down's border and arrow, a group
// title's padding; QLabel's margin and indent as QLabel computes them. No pixels are allowed on
// top; the one fixed number is the gap QCommonStyle leaves after an icon. The headless platform
// measures these fonts no narrower than an X display does, so what fits here fits there. Widgets
// the program hides for this printer model are not looked at.
class TextCheck
{
public:
    // Checks every visible text widget of root, and that each draws in the program's font.
    void walk(QWidget* root)
    {
        const QList<QWidget*> widgets = root->findChildren<QWidget*>();
        check(root);
        for (QWidget* w : widgets)
            check(w);
    }
    QStringList faults;

private:
    void check(QWidget* w)
    {
        if (!w->isVisible())
            return;
        if (auto* label = qobject_cast<QLabel*>(w))
            checkLabel(label);
        else if (auto* box = qobject_cast<QComboBox*>(w))
            checkCombo(box);
        else if (auto* group = qobject_cast<QGroupBox*>(w))
            checkGroup(group);
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            checkButton(button);
    }

    void fault(const QWidget* w, const QString& text, const QString& what)
    {
        faults << QStringLiteral("%1 (%2) \"%3\": %4")
                      .arg(PathOf(w), QString::fromLatin1(w->metaObject()->className()), text, what);
    }

    // Every text widget uses the family the program maps the forms' fonts to (the application's).
    void checkFamily(const QWidget* w, const QString& text)
    {
        const QString family = QFontInfo(w->font()).family();
        const QString mapped = QFontInfo(QApplication::font()).family();
        if (family != mapped)
            fault(w, text, QStringLiteral("drawn in %1, not in %2").arg(family, mapped));
    }

    // A framed widget (a drop-down, a push button) lies whole within the widgets around it: a
    // layout squeezed below what it needs lets it reach past their edges.
    void checkInside(const QWidget* w, const QString& text)
    {
        QRect place = w->rect();
        const QWidget* child = w;
        for (const QWidget* parent = w->parentWidget(); parent && !child->isWindow();
             child = parent, parent = parent->parentWidget()) {
            place.translate(child->pos());
            if (!parent->rect().contains(place)) {
                fault(w, text, QStringLiteral("reaches past the edge of %1").arg(PathOf(parent)));
                return;
            }
        }
    }

    // The text needs `need` pixels of the room the widget draws it in, aligned as it draws it; the
    // place it takes must then be neither covered by a neighbour nor cut by an edge of an
    // enclosing widget.
    void checkFits(const QWidget* w, const QString& text, int need, const QRect& room, Qt::Alignment align)
    {
        if (need > room.width()) {
            fault(w, text, QStringLiteral("needs %1 px, has %2").arg(need).arg(room.width()));
            return;
        }
        QRect place = room;
        if (align & Qt::AlignRight)
            place.setLeft(room.right() + 1 - need);
        else if (align & Qt::AlignHCenter)
            place = QRect(room.left() + (room.width() - need) / 2, room.top(), need, room.height());
        else
            place.setWidth(need);
        const QWidget* child = w;
        for (const QWidget* parent = w->parentWidget(); parent && !child->isWindow();
             child = parent, parent = parent->parentWidget()) {
            place.translate(child->pos());
            for (const QObject* object : parent->children()) {
                const auto* other = qobject_cast<const QWidget*>(object);
                if (other && other != child && !other->isWindow() && other->isVisible()
                    && other->geometry().intersects(place))
                    fault(w, text, QStringLiteral("covered by %1").arg(PathOf(other)));
            }
            if (!parent->rect().contains(place))
                fault(w, text, QStringLiteral("cut by the edge of %1").arg(PathOf(parent)));
        }
    }

    void checkLabel(QLabel* label)
    {
        if (!label->pixmap(Qt::ReturnByValue).isNull() || label->movie())
            return;
        const QString text = PlainText(label->text(), label->textFormat()).trimmed();
        if (text.isEmpty())
            return;
        checkFamily(label, text);
        // The room QLabel draws in: its contents inside the margin, less the indent it keeps
        // from a frame on the side it aligns to (half an "x" when none is set).
        const QFontMetrics fm(label->font());
        QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(),
                                                    -label->margin());
        int indent = label->indent();
        if (indent < 0)
            indent = label->frameWidth() > 0 ? fm.horizontalAdvance(QLatin1Char('x')) / 2 : 0;
        if (!(label->alignment() & Qt::AlignHCenter))
            room.setWidth(room.width() - indent);

        if (!label->wordWrap()) {
            int widest = 0;
            for (const QString& line : text.split(QLatin1Char('\n')))
                widest = qMax(widest, fm.horizontalAdvance(line));
            checkFits(label, text, widest, room, QStyle::visualAlignment(label->layoutDirection(), label->alignment()));
            return;
        }
        // Wrapped: no word wider than a line (it would be broken inside), no colon that can be
        // left alone on a line, and every line within the height.
        QTextBoundaryFinder finder(QTextBoundaryFinder::Line, text);
        for (int start = 0, end = finder.toNextBoundary(); end > 0; start = end, end = finder.toNextBoundary()) {
            const QString word = text.mid(start, end - start).trimmed();
            if (fm.horizontalAdvance(word) > room.width())
                fault(label, text, QStringLiteral("\"%1\" is broken: needs %2 px, has %3")
                                       .arg(word).arg(fm.horizontalAdvance(word)).arg(room.width()));
        }
        QTextLayout layout(text, label->font());
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        QStringList lines;
        int widest = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(room.width());
            lines << text.mid(line.textStart(), line.textLength()).trimmed();
            widest = qMax(widest, qCeil(line.naturalTextWidth()));
        }
        layout.endLayout();
        // A colon after a space may go alone onto a line of its own at a slightly other width
        // (another font's hinting): on a label that wraps, it must follow its word directly.
        static const QRegularExpression looseColon(QStringLiteral("\\s[:\\x{FF1A}]$"));
        if (lines.size() > 1 && looseColon.match(text).hasMatch())
            fault(label, text, QStringLiteral("wraps onto %1 lines, where its colon can stand alone").arg(lines.size()));
        if (lines.size() * fm.lineSpacing() - fm.leading() > room.height())
            fault(label, text, QStringLiteral("%1 lines need %2 px of height, have %3")
                                   .arg(lines.size()).arg(lines.size() * fm.lineSpacing() - fm.leading())
                                   .arg(room.height()));
        checkFits(label, text, widest, room, QStyle::visualAlignment(label->layoutDirection(), label->alignment()));
    }

    void checkButton(QAbstractButton* button)
    {
        const QString text = DrawnButtonText(button->text());
        if (text.isEmpty())
            return;
        if (auto* tool = qobject_cast<QToolButton*>(button)) {
            if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
                return;
        }
        checkFamily(button, text);
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        option.icon = button->icon();
        option.iconSize = button->iconSize();
        QStyle::SubElement contents = QStyle::SE_PushButtonContents;
        if (qobject_cast<QCheckBox*>(button))
            contents = QStyle::SE_CheckBoxContents;
        else if (qobject_cast<QRadioButton*>(button))
            contents = QStyle::SE_RadioButtonContents;
        else
            checkInside(button, text);
        // The room the style leaves the label: inside a push button's border and padding, beside
        // a check box's or radio button's indicator and its spacing.
        const QRect room = button->style()->subElementRect(contents, &option, button);
        int need = button->fontMetrics().horizontalAdvance(text);
        if (contents == QStyle::SE_PushButtonContents && !button->icon().isNull())
            need += button->iconSize().width() + 4; // the gap QCommonStyle leaves after an icon
        checkFits(button, text, need, room,
                  contents == QStyle::SE_PushButtonContents ? Qt::AlignHCenter : Qt::AlignLeft);
    }

    void checkGroup(QGroupBox* group)
    {
        const QString text = DrawnButtonText(group->title());
        if (text.isEmpty())
            return;
        checkFamily(group, text);
        QStyleOptionGroupBox option;
        option.initFrom(group);
        option.text = group->title();
        option.textAlignment = group->alignment();
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        if (group->isCheckable())
            option.subControls |= QStyle::SC_GroupBoxCheckBox;
        // The title's box as the style lays it out (its padding and minimum width), which must
        // lie within the group box and hold the text.
        const QRect title = group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
        checkFits(group, text, group->fontMetrics().horizontalAdvance(text), title, Qt::AlignHCenter);
        if (title.right() >= group->width())
            fault(group, text, QStringLiteral("title ends at %1 px, the box at %2").arg(title.right() + 1).arg(group->width()));
    }

    void checkCombo(QComboBox* box)
    {
        if (box->isEditable() || box->count() == 0)
            return;
        checkFamily(box, box->currentText());
        checkInside(box, box->currentText());
        QStyleOptionComboBox option;
        option.initFrom(box);
        option.editable = false;
        option.frame = box->hasFrame();
        option.subControls = QStyle::SC_All;
        option.currentText = box->currentText();
        // The shown item is drawn in the edit field: inside the border, left of the arrow.
        const QRect room = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
        const QFontMetrics fm = box->fontMetrics();
        for (int i = 0; i < box->count(); ++i) {
            const QString text = box->itemText(i);
            int need = fm.horizontalAdvance(text);
            if (!box->itemIcon(i).isNull())
                need += box->iconSize().width() + 4; // the icon's gap, as for a button
            checkFits(box, text, need, room, Qt::AlignLeft);
        }
    }
};

// Every drop-down an operator can open shows its list whole: as many items as the list may show lie
// whole in the list's viewport; a list whose items are no more than its maxVisibleItems has nothing
// to scroll, and a longer one shows its scroll bar.
class ListCheck
{
public:
    explicit ListCheck(const QString& language)
        : m_language(language)
    {
    }

    void walk(QWidget* root)
    {
        for (QComboBox* box : root->findChildren<QComboBox*>()) {
            if (box->isVisible() && box->isEnabled() && box->count() > 0)
                check(box);
            if (QTest::currentTestFailed())
                return;
        }
    }
    QStringList faults;

private:
    void check(QComboBox* box)
    {
        box->showPopup();
        QAbstractItemView* view = box->view();
        QVERIFY(QTest::qWaitForWindowExposed(view->window()));
        const QRect viewport = view->viewport()->rect();
        int inView = 0;
        for (int row = 0; row < box->count(); ++row) {
            const QModelIndex index = box->model()->index(row, box->modelColumn(), box->rootModelIndex());
            if (viewport.contains(view->visualRect(index)))
                ++inView;
        }
        const QScrollBar* scrollBar = view->verticalScrollBar();
        const bool allFit = box->count() <= box->maxVisibleItems();
        if (inView < qMin(box->count(), box->maxVisibleItems()) || (allFit && scrollBar->maximum() > 0)
            || (!allFit && !scrollBar->isVisible()))
            faults << QStringLiteral("%1 in %2: %3 of %4 items in view (at most %5 shown), scroll range %6, scroll bar %7")
                          .arg(PathOf(box), m_language)
                          .arg(inView)
                          .arg(box->count())
                          .arg(box->maxVisibleItems())
                          .arg(scrollBar->maximum())
                          .arg(scrollBar->isVisible() ? QStringLiteral("shown") : QStringLiteral("hidden"));
        box->hidePopup();
    }

    QString m_language;
};

// Qt's warning when the frame of an opening list is given a negative height.
QtMessageHandler g_previousHandler = nullptr;
QStringList g_negativeSizes;

void NoteNegativeSizes(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.contains(QLatin1String("Negative sizes")))
        g_negativeSizes << message;
    g_previousHandler(type, context, message);
}

// English, then each shipped translation.
void AddLanguages()
{
    QTest::addColumn<QString>("locale");
    QTest::newRow("English") << QString();
    const QStringList shipped = QDir(LanguageFolder()).entryList({QStringLiteral("parvex_*.qm")}, QDir::Files, QDir::Name);
    QVERIFY(!shipped.isEmpty());
    for (const QString& file : shipped) {
        const QString locale = file.mid(7, file.size() - 7 - 3);
        QTest::newRow(qPrintable(locale)) << locale;
    }
}

// Brings the program up as it starts in `locale` (English when empty): the shipped program files, the
// simulated board, the main window and then the style sheet. Hands `visit` each surface an operator
// sees while it is shown: the main window with each tab open in turn, the height dialog, the windows
// the pages make of their own, and the information page.
void VisitSurfaces(const QString& locale, const std::function<void(QWidget*)>& visit)
{
    QTranslator translator;
    if (!locale.isEmpty())
        QVERIFY(InstallTranslation(*qApp, translator, locale, LanguageFolder()));

    ProgramFixture program;
    QVERIFY(program.ok());
    jpsim::reset();
    jpsim::Config board;
    board.statePath = ":memory:";
    QVERIFY(jpsim::configure(board));
    QStatusMessage::SetUserLogFolder(program.path());
    // The next language starts as the program does, with no style sheet before its window.
    struct Restore {
        ~Restore()
        {
            QStatusMessage::SetUserLogFolder(QString());
            qApp->setStyleSheet(QString());
        }
    } restore;

    {
        WBParvex window;
        LoadStyleSheet(QStringLiteral(":/qss/Resources/WBdark.qss"));
        window.setGeometry(0, 0, 1600, 900);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // Each tab as the operator opens it; the job page's widgets stand in the window itself.
        auto* tabs = window.findChild<QTabWidget*>(QStringLiteral("q_MainTabWidget"));
        QVERIFY(tabs && tabs->count() == 6);
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            QCoreApplication::processEvents();
            visit(i == 0 ? static_cast<QWidget*>(&window) : tabs->widget(i));
            if (QTest::currentTestFailed())
                return;
        }

        auto* height = window.findChild<QHeightSystem*>();
        QVERIFY(height);
        height->show();
        QVERIFY(QTest::qWaitForWindowExposed(height));
        visit(height);
        height->hide();
        if (QTest::currentTestFailed())
            return;

        // Windows of their own, as the pages make them.
        QHistory history;
        ShowEstimatedInk ink;
        QUpgradeBiosDlg upgrade;
        ParvexMessage message;
        for (QWidget* dialog : std::initializer_list<QWidget*>{&history, &ink, &upgrade, &message}) {
            dialog->show();
            QVERIFY(QTest::qWaitForWindowExposed(dialog));
            visit(dialog);
            dialog->hide();
            if (QTest::currentTestFailed())
                return;
        }
    }
    QAbout about(nullptr);
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    QCOMPARE(about.Initialize(), 0);
    QCoreApplication::processEvents();
    visit(&about);
    about.DeInitialize();
}

} // namespace

class TestTextsFit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void pages_data();
    void pages();
    void dropDownLists_data();
    void dropDownLists();
};

void TestTextsFit::initTestCase()
{
    // The forms were laid out for 96 dpi: 12 points are 16 pixels.
    QFont twelve = QApplication::font();
    twelve.setPointSize(12);
    QCOMPARE(QFontInfo(twelve).pixelSize(), 16);
    ParvexInitResources();
    SetUpFonts();
}

void TestTextsFit::pages_data()
{
    AddLanguages();
}

void TestTextsFit::pages()
{
    QFETCH(QString, locale);
    TextCheck check;
    VisitSurfaces(locale, [&check](QWidget* surface) { check.walk(surface); });
    if (QTest::currentTestFailed())
        return;

    for (const QString& fault : check.faults)
        qWarning("%s", qPrintable(fault));
    QVERIFY2(check.faults.isEmpty(), qPrintable(QStringLiteral("%1 texts do not fit").arg(check.faults.size())));
}

void TestTextsFit::dropDownLists_data()
{
    AddLanguages();
}

// Each drop-down's list opened in turn, as the operator opens it.
void TestTextsFit::dropDownLists()
{
    QFETCH(QString, locale);
    ListCheck check(QString::fromLatin1(QTest::currentDataTag()));
    g_negativeSizes.clear();
    g_previousHandler = qInstallMessageHandler(NoteNegativeSizes);
    VisitSurfaces(locale, [&check](QWidget* surface) { check.walk(surface); });
    qInstallMessageHandler(g_previousHandler);
    if (QTest::currentTestFailed())
        return;

    for (const QString& fault : check.faults)
        qWarning("%s", qPrintable(fault));
    QVERIFY2(check.faults.isEmpty(), qPrintable(QStringLiteral("%1 lists show part of their items").arg(check.faults.size())));
    QVERIFY2(g_negativeSizes.isEmpty(), qPrintable(g_negativeSizes.join(QLatin1Char('\n'))));
}

int main(int argc, char** argv)
{
    // The headless platform has no 96 dpi screen to offer; fonts are sized as on one.
    QCoreApplication::setAttribute(Qt::AA_Use96Dpi);
    QApplication app(argc, argv);
    TestTextsFit test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_app_textsfit.moc"
