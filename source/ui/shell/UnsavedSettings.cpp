/*
 * Handles a setting the file refused. On every refusal it puts the widgets back to the stored
 * values, but it reports only the first refusal until the event loop runs again. A zero-delay
 * timer on the context object clears the flag.
 */
#include "UnsavedSettings.h"

#include <QCoreApplication>
#include <QTimer>

void UnsavedSettings::OnUnsaved(std::function<void()> showStored, std::function<void(const QString&)> report)
{
    m_showStored = std::move(showStored);
    m_report = std::move(report);
}

bool UnsavedSettings::Saved(bool ok, const QString& text)
{
    if (ok)
        return true;
    if (m_showStored)
        m_showStored();
    // A later refusal in the same action still reloads the widgets above, but it sends no second
    // report.
    if (m_refusedNow)
        return false;
    m_refusedNow = true;
    // Everything one operator action stores runs before the event loop runs again.
    QTimer::singleShot(0, m_context, [this] { m_refusedNow = false; });
    if (m_report) {
        m_report(!text.isEmpty()
                     ? text
                     : QCoreApplication::translate("UnsavedSettings", "Failed to save the setting to printer.ini!"));
    }
    return false;
}
