#pragma once

// The active cases read while a window builds itself: from the moment this
// is made, one worker thread lists the case folders and makes the rows of
// their Info.txt files, two others count their checklists. Fullfor has the
// calling thread share what is left and fills the list with the rows, order
// and counts HentTunbytteOversikt gives. A file's bytes are let go as soon
// as its row is made.

#include "TunbytteFiler.h"
#include "TunbytteOversikt.h"

#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

class TunbytteInnlesing {
public:
    TunbytteInnlesing();
    // Stops the workers and waits for them.
    ~TunbytteInnlesing();
    TunbytteInnlesing(const TunbytteInnlesing &) = delete;
    TunbytteInnlesing &operator=(const TunbytteInnlesing &) = delete;

    // Fills liste as HentTunbytteOversikt does; throws what listing the
    // case folders threw. Called again, it reads the list anew.
    void Fullfor(TunbytteOversikt &liste);

private:
    // The Info.txt files, and the checklists, not taken yet, one at a
    // time, until none is left.
    void Les();
    void Tell();
    // Reads file i and makes its row, or marks it as no active case.
    void LesFil(qsizetype i, QStringList &felt, tb::TextFile &info);
    void VentPaaListen();

    std::vector<std::thread> m_arbeidere;
    std::mutex m_laas;
    std::condition_variable m_listetSignal;
    bool m_listet = false;
    std::exception_ptr m_feil;
    std::optional<TunbytteFiler> m_filer;
    std::vector<int> m_avkrysset; // by file; -1 where not counted
    // By file: what came of reading it, and its row.
    enum Tilstand : char { Ulest, IkkeAktiv, Rad };
    std::vector<Tilstand> m_tilstand;
    std::vector<TunbytteOversikt::Rad> m_rader;
    std::atomic<qsizetype> m_nesteFil{0};
    std::atomic<qsizetype> m_nesteTelling{0};
    std::atomic<bool> m_stopp{false};
};
