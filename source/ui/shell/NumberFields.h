#pragma once

#include <QHash>

class QDoubleSpinBox;
class QLineEdit;
class QObject;
class QSpinBox;
class QString;

// The numbers a page shows in its fields, and the one rule for leaving them: a field is compared
// with what it held right after it was filled (the stored or board value in the unit shown,
// clamped to the field's range and rounded to its decimals), never with the value behind it,
// which the field may be unable to show. A field left unchanged therefore changes nothing, even
// when what it shows differs from what is stored.
class NumberFields
{
public:
    // Lengths are kept in inches; a systemofunit of 0 shows them in millimetres.
    static double ShownPerInch(int systemofunit);
    // A value as a field with that many decimals shows it (as a spin box rounds).
    static double Rounded(double value, int decimals);
    // The nearest whole number, when it lies within [min, max]. Anything else, a non-finite value
    // included, is refused: false, and *whole untouched.
    static bool Whole(double value, double min, double max, double* whole);

    // Puts value (in the unit shown) into the box with its signals blocked, and keeps what the box
    // then holds.
    void Fill(QDoubleSpinBox* box, double value);
    void Fill(QSpinBox* box, int value);
    // Whether the box holds another value than it was filled with or last accepted.
    bool Changed(const QDoubleSpinBox* box) const;
    bool Changed(const QSpinBox* box) const;
    // The box's value has been stored: leaving it again changes nothing.
    void Accept(const QDoubleSpinBox* box);
    void Accept(const QSpinBox* box);
    // Puts back what the box held, for a value its target cannot hold.
    void Refuse(QDoubleSpinBox* box) const;

    // Fields that show a number as text: the page formats the text, the number counts as shown
    // with that many decimals. The same words as for the boxes, with the value read from the text.
    void Fill(QLineEdit* field, const QString& text, double value, int decimals);
    bool Changed(const QLineEdit* field, double value, int decimals) const;
    void Accept(const QLineEdit* field, double value, int decimals);

private:
    bool Changed(const QObject* field, double shown) const;

    QHash<const QObject*, double> m_filled;
};
