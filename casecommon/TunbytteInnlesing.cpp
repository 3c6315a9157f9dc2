#include "TunbytteInnlesing.h"
#include "TunbytteOversikt.h"

#include "Datamappe.h"
#include "Konstanter.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// Memory freed by the reading threads goes back to the system: each thread's
// memory pool would otherwise keep it (glibc).
void GiMinnetTilbake()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

} // namespace

TunbytteInnlesing::TunbytteInnlesing()
{
    if (!KvernloKonstanter)
        return;
    m_arbeidere.emplace_back([this, root = TunbytteRot()] {
        try {
            TunbytteFiler filer(root);
            const std::lock_guard<std::mutex> laas(m_laas);
            m_avkrysset.assign(size_t(filer.Antall()), -1);
            m_tilstand.assign(size_t(filer.Antall()), Ulest);
            m_rader.resize(size_t(filer.Antall()));
            m_filer.emplace(std::move(filer));
            m_listet = true;
        } catch (...) {
            const std::lock_guard<std::mutex> laas(m_laas);
            m_feil = std::current_exception();
            m_listet = true;
        }
        m_listetSignal.notify_all();
        Les();
        Tell();
    });
    // Counting keeps nothing, so these threads' memory stays small; it is
    // mostly waiting on the folders' listings, which two threads share.
    for (int n = 0; n < 2; ++n)
        m_arbeidere.emplace_back([this] {
            VentPaaListen();
            Tell();
        });
}

TunbytteInnlesing::~TunbytteInnlesing()
{
    m_stopp = true;
    for (std::thread &t : m_arbeidere)
        if (t.joinable())
            t.join();
}

void TunbytteInnlesing::VentPaaListen()
{
    std::unique_lock<std::mutex> laas(m_laas);
    m_listetSignal.wait(laas, [this] { return m_listet; });
}

void TunbytteInnlesing::Les()
{
    if (!m_filer)
        return;
    tb::TextFile info;
    QStringList felt;
    for (;;) {
        const qsizetype i = m_nesteFil.fetch_add(1);
        if (i >= m_filer->Antall() || m_stopp)
            return;
        try {
            LesFil(i, felt, info);
        } catch (...) {
            // Read again on the calling thread, which reports what fails.
        }
    }
}

void TunbytteInnlesing::LesFil(qsizetype i, QStringList &felt, tb::TextFile &info)
{
    m_filer->Les(i);
    if (m_filer->Felt(i, false, false, true, felt, info)) {
        m_rader[size_t(i)] = TunbytteOversikt::RadFra(felt);
        m_tilstand[size_t(i)] = Rad;
    } else {
        m_tilstand[size_t(i)] = IkkeAktiv;
    }
}

void TunbytteInnlesing::Tell()
{
    if (!m_filer)
        return;
    for (;;) {
        const qsizetype i = m_nesteTelling.fetch_add(1);
        if (i >= m_filer->Antall() || m_stopp)
            return;
        try {
            m_avkrysset[size_t(i)] = TunbytteOversikt::HentCheckStatus(m_filer->Katalog(i));
        } catch (...) {
            // Counted again on the calling thread, which reports what fails.
        }
    }
}

void TunbytteInnlesing::Fullfor(TunbytteOversikt &liste)
{
    if (m_arbeidere.empty() || !m_arbeidere.front().joinable())
        return liste.HentTunbytteOversikt();
    const int total = liste.HentCheckListeTotalt();
    VentPaaListen();
    // The folders are listed: the list's old rows are let go while the
    // workers read, not after, and their memory given back before the new
    // rows are made (another thread's memory pool may make those).
    if (!m_feil && liste.RecordCount() > 0) {
        liste.Clear();
        GiMinnetTilbake();
    }
    Les();
    Tell();
    for (std::thread &t : m_arbeidere)
        t.join();
    if (m_feil)
        std::rethrow_exception(m_feil);
    // The rows in the folders' order; a file a worker did not finish is
    // read here.
    tb::TextFile info;
    QStringList felt;
    std::vector<int> avkrysset;
    avkrysset.reserve(m_rader.size());
    size_t n = 0;
    for (qsizetype i = 0; i < m_filer->Antall(); ++i) {
        if (m_tilstand[size_t(i)] == Ulest)
            LesFil(i, felt, info);
        if (m_tilstand[size_t(i)] != Rad)
            continue;
        if (n != size_t(i))
            m_rader[n] = std::move(m_rader[size_t(i)]);
        const QString &katalog = m_rader[n].TunbytteKatalog;
        avkrysset.push_back(m_avkrysset[size_t(i)] >= 0 && m_filer->ErKatalog(i, katalog)
                                ? m_avkrysset[size_t(i)]
                                : TunbytteOversikt::HentCheckStatus(katalog));
        ++n;
    }
    m_rader.resize(n);
    liste.SettRader(std::move(m_rader), avkrysset, total);
    m_rader = {};
    GiMinnetTilbake();
}
