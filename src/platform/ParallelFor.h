#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <functional>
#include <limits>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

// Runs work(0) .. work(count - 1) on as many threads as the machine has cores, or at most
// `maxThreads`; the first exception any of them throws is rethrown here once all have stopped.
inline void parallelFor(size_t count, const std::function<void(size_t)>& work,
                        size_t maxThreads = std::numeric_limits<size_t>::max()) {
    std::atomic<size_t> next{0};
    std::exception_ptr failure;
    std::mutex failureLock;
    const size_t cores = std::max(1u, std::thread::hardware_concurrency());
    const size_t threads = std::min({count, cores, std::max<size_t>(1, maxThreads)});
    {
        std::vector<std::jthread> pool;
        for (size_t t = 0; t < threads; ++t)
            pool.emplace_back([&] {
                try {
                    for (size_t i; (i = next++) < count;)
                        work(i);
                } catch (...) {
                    std::lock_guard lock(failureLock);
                    if (!failure) failure = std::current_exception();
                    next = count;
                }
            });
    }
    if (failure) std::rethrow_exception(failure);
}

} // namespace platform
