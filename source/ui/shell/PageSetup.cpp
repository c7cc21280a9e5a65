/*
 * Gets or reloads the shared settings store for a page, enables the page only while the store is
 * usable, and re-shows stored values with the registered senders' signals blocked.
 */
#include "PageSetup.h"

#include "NumberFields.h"

#include "QPrinterCfgParam.h"

#include <QWidget>

PageSetup::PageSetup(QWidget* page) : m_page(page), m_unsaved(page) {}

int PageSetup::Acquire()
{
    int nErr = 0;
    // The first call takes the instance; later calls reload that same instance in place.
    if (!m_store)
        m_store = QPrinterCfgParam::GetInstance(&nErr, 0);
    else
        QPrinterCfgParam::ReloadInstance(&nErr, 0);
    // A failed reload leaves the store emptied to its defaults: as unusable as none.
    const int nCode = !m_store || nErr != 0 ? (nErr != 0 ? nErr : QPrinterCfgParam::kErrSettings) : 0;
    m_page->setEnabled(nCode == 0);
    return nCode;
}

void PageSetup::Release()
{
    if (m_store) {
        m_store->Release();
        m_store = nullptr;
    }
}

// The blockers live as long as the Refill, so every registered sender stays silent while the
// fields are filled again.
PageSetup::Refill::Refill(const PageSetup& setup)
{
    m_blockers.reserve(setup.m_senders.size());
    for (QObject* sender : setup.m_senders)
        m_blockers.emplace_back(sender);
}

bool PageSetup::InMillimetres() const
{
    // Without a store, lengths are shown in inches.
    return m_store && m_store->get_systemofunit() == 0;
}

double PageSetup::ShownPerInch() const
{
    return m_store ? NumberFields::ShownPerInch(m_store->get_systemofunit()) : 1.0;
}

void PageSetup::OnUnsaved(std::function<void()> showStored, std::function<void(const QString&)> report)
{
    m_unsaved.OnUnsaved(
        [this, show = std::move(showStored)] {
            const Refill refill(*this);
            show();
        },
        std::move(report));
}
