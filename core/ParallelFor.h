#pragma once

#include <QThread>

#include <algorithm>
#include <functional>
#include <thread>
#include <vector>

namespace tb {

// Calls body(i) for every i in [0, n), spread over the cores this process may
// run on; on one core, or for few items, in the calling thread. body must not
// throw and must touch nothing that another index touches.
inline void parallelFor(qsizetype n, const std::function<void(qsizetype)> &body, qsizetype minPerThread = 256)
{
    // At most two: each thread's memory pool adds to the peak.
    const qsizetype threads = std::clamp<qsizetype>(std::min<qsizetype>(QThread::idealThreadCount(), 2), 1,
                                                    std::max<qsizetype>(1, n / std::max<qsizetype>(1, minPerThread)));
    if (threads <= 1) {
        for (qsizetype i = 0; i < n; ++i)
            body(i);
        return;
    }
    // One block of neighbouring items per thread.
    std::vector<std::thread> pool;
    pool.reserve(size_t(threads - 1));
    auto run = [&](qsizetype t) {
        const qsizetype end = n * (t + 1) / threads;
        for (qsizetype i = n * t / threads; i < end; ++i)
            body(i);
    };
    for (qsizetype t = 1; t < threads; ++t)
        pool.emplace_back(run, t);
    run(0);
    for (std::thread &th : pool)
        th.join();
}

} // namespace tb
