#pragma once

// Reader and writer of the job list file PRNfile.xml beside the program: the pending jobs
// (PrintingList, one Job element per job table row) and the finished jobs (FinishedList,
// oldest first). The document stays in memory for the whole run; every change is made there
// and the whole file is written again at once (or once at the end of a batch).
//
// Use (GUI thread only): construct with the job page as parent, Initialize() once and, when it
// returned 0, LoadJobLists() once; then AddJob(), UpdatePrintingJob() and RemoveJob() with the
// index each job has in the caller's own list.
//
// Positions: the jobs that were loaded are kept first in their list element, in list order,
// and the list's Count is the number of loaded jobs; Job elements that could not be loaded
// (a missing or bad attribute, a place beyond Count, after a foreign node) stay in the file
// after them and are never loaded. So index i always names the element of the i-th loaded
// job, and the next start loads exactly the jobs the caller's lists hold.
//
// Writing: the file is replaced as a whole (written beside it, then renamed), so a failed
// write leaves the previous file as it was. A list that was not read is never written. The
// file always gets a UTF-8 declaration of its own, and a document that would not parse again
// is not written at all (204). Initialize() removes what interrupted saves left beside it.
//
// Result codes: 0 success, 202 bad index, 204 the file cannot be opened, created or written,
// 205 the content is wrong (not well-formed, or the list to change is missing).

#include "PrnFileInfo.h"

#include <QDomDocument>
#include <QDomElement>
#include <QFileInfo>
#include <QList>
#include <QObject>
#include <QString>

struct _PRT_HEADER;

class QPrnFileXMLParser : public QObject
{
    Q_OBJECT

public:
    enum JobList { PrintingList = 0, FinishedList = 1 };

    explicit QPrnFileXMLParser(QObject* parent = nullptr);
    ~QPrnFileXMLParser() override;

    // GetProgramDir() + "/PRNfile.xml".
    static QString DefaultPath();

    // Creates the default file when there is none, then loads it: 0, 204 or 205.
    int Initialize();
    // Writes a file with both lists empty; false when it cannot be written.
    bool CreateDefaultFile(const QString& strPath);
    // Reads and parses the file into the document: 0, 204 (cannot be opened), 205 (not
    // well-formed; the document is left empty).
    int Load(const QString& strPath);
    // Appends the jobs of PrintingList and FinishedList to the two lists: 0, or 205 when the
    // root has no content.
    int LoadJobLists(QList<_PRNFILE_INFO>* pPrinting, QList<_PRNFILE_INFO>* pFinished);

    // Adds a job at the end of the list (PrintingList or FinishedList), then saves.
    // 0, 205 (no such list), 204 (kept in memory, the file could not be written).
    int AddJob(const _PRNFILE_INFO& prnFile, int nList);
    // Rewrites the 18 attributes of the index-th pending job, then saves. An index past the
    // end changes nothing and gives 0; a negative one 202.
    int UpdatePrintingJob(const _PRNFILE_INFO& prnFile, int nIndex);
    // Removes the index-th job of the list, then saves. 202 for a negative index, 205 for no
    // such list or an index equal to the job count; an index beyond that changes nothing (0).
    int RemoveJob(int nIndex, int nList);
    // Writes the document to the file; false (with a program log line) when it could not be
    // written or no file was loaded.
    bool Save();

    // Between BeginBatch() and the matching EndBatch() the operations change the document
    // only; EndBatch() then saves once when anything changed: 0, or 204 when the file could
    // not be written. Batches nest.
    void BeginBatch();
    int EndBatch();

    QString XmlPath() const { return m_strXmlPath; }
    // Jobs of the list as the parser counts them (the loaded ones plus those added since).
    int JobCount(int nList) const;

    // Looks at a job's RIP file as adding and loading do: 3 missing, 4 not openable or shorter
    // than a header, else 1. The header bytes that could be read go into *pHeader (the rest
    // zero); *pOpened tells whether the file opened.
    static int ReadRipFile(const QFileInfo& file, _PRT_HEADER* pHeader, bool* pOpened = nullptr);

private:
    bool ListLoaded(int nList) const;
    void LoadList(QDomElement list, int nList, QList<_PRNFILE_INFO>* pOut);
    bool ReadJob(const QDomElement& job, int nList, _PRNFILE_INFO* pOut) const;
    void WriteCount(int nList);
    // Saves now, or marks the document changed inside a batch: 0 or 204.
    int Changed();

    int m_nPrintingCount = 0;
    int m_nFinishedCount = 0;
    QString m_strXmlPath;
    QDomDocument m_doc;

    // Per list: its element (null until read) and the elements of its jobs in list order.
    QDomElement m_listElement[2];
    QList<QDomElement> m_jobElements[2];
    int m_nBatchDepth = 0;
    bool m_bBatchChanged = false;
};
