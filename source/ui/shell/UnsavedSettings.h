#pragma once

#include <QString>

#include <functional>

class QObject;

// What a page does with a setting that printer.ini did not take (the store then keeps the
// file's value): it shows the stored values again, so it never shows a value the file does not
// hold, and reports the first such setting of an operator action as an alarm.
class UnsavedSettings
{
public:
    // context: the page; the end of an operator action is noticed on its thread, and not after
    // the page has gone.
    explicit UnsavedSettings(QObject* context) : m_context(context) {}

    // showStored() puts the widgets that show stored values back to the store's values, with
    // those widgets silent; report(text) shows the text as an alarm.
    void OnUnsaved(std::function<void()> showStored, std::function<void(const QString&)> report);
    // ok as given; a false is a setting the file did not take, reported with text or a general
    // one.
    bool Saved(bool ok, const QString& text = QString());
    // Whether the operator action now running had a setting refused.
    bool RefusedNow() const { return m_refusedNow; }

private:
    QObject* m_context;
    std::function<void()> m_showStored;
    std::function<void(const QString&)> m_report;
    // Set from a refusal until the event loop runs again: one operator action, one report.
    bool m_refusedNow = false;
};
