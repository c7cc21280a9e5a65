#pragma once

#include <QCoreApplication>
#include <QString>

#include <cstddef>

// What a page shows of one maintenance command: when it starts, when it ends well, when it fails
// ("%1", where the text has it, takes the reason) and when the operator stopped it. A null text is
// none. The texts are translation sources of the page's own context.
struct CommandTexts
{
    int nCommandID;
    const char* busy;
    const char* done;
    const char* failed;
    const char* stopped;
};

// The reason a failure text shows when the result code has no text of its own.
inline QString UnknownErrorCode()
{
    return QStringLiteral("unknown error code");
}

// A page's command texts, translated in the page's context; an id without a row has no texts.
class CommandTextTable
{
public:
    template <std::size_t N>
    CommandTextTable(const char* pContext, const CommandTexts (&rows)[N])
        : m_pContext(pContext), m_pRows(rows), m_nRows(N)
    {
    }

    QString Busy(int nCommandID) const { return Text(Find(nCommandID), &CommandTexts::busy); }
    QString Done(int nCommandID) const { return Text(Find(nCommandID), &CommandTexts::done); }
    QString Stopped(int nCommandID) const { return Text(Find(nCommandID), &CommandTexts::stopped); }

    QString Failed(int nCommandID, const QString& strReason) const
    {
        const QString strText = Text(Find(nCommandID), &CommandTexts::failed);
        return strText.contains(QLatin1String("%1")) ? strText.arg(strReason) : strText;
    }

    QString Outcome(int nCommandID, bool bOk, const QString& strReason) const
    {
        return bOk ? Done(nCommandID) : Failed(nCommandID, strReason);
    }

private:
    const CommandTexts* Find(int nCommandID) const
    {
        for (std::size_t i = 0; i < m_nRows; ++i) {
            if (m_pRows[i].nCommandID == nCommandID)
                return &m_pRows[i];
        }
        return nullptr;
    }

    QString Text(const CommandTexts* pRow, const char* CommandTexts::*text) const
    {
        if (!pRow || !(pRow->*text))
            return QString();
        return QCoreApplication::translate(m_pContext, pRow->*text);
    }

    const char* m_pContext;
    const CommandTexts* m_pRows;
    std::size_t m_nRows;
};
