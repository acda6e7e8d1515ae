#include "tools/render/frame_pipeline.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <map>
#include <mutex>
#include <thread>

namespace {

// A drawn frame's buffer, from drawing until its bytes are delivered.
struct InFlight {
    int buffer;
    std::vector<uint8_t> prepared;
};

struct Pipeline {
    const FrameStages& stages;
    std::vector<offscreen::Frame> buffers;

    std::mutex mutex;
    std::condition_variable changed;
    std::vector<int> free_buffers;
    std::deque<std::pair<int, int>> drawn;  // frame number, buffer
    std::map<int, InFlight> prepared;       // by frame number, waiting for delivery
    int next_to_deliver = 0;
    bool delivering = false;
    bool drawing_done = false;
    std::exception_ptr failure;

    void fail(std::exception_ptr error) {
        std::lock_guard<std::mutex> lock(mutex);
        if (!failure) failure = error;
        changed.notify_all();
    }

    // Delivers every frame that is next in order, unless another worker
    // already does; called with the lock held.
    void deliver_in_order(std::unique_lock<std::mutex>& lock) {
        if (delivering) return;
        delivering = true;
        for (auto next = prepared.find(next_to_deliver); next != prepared.end() && !failure;
             next = prepared.find(next_to_deliver)) {
            InFlight frame = std::move(next->second);
            prepared.erase(next);
            lock.unlock();
            std::exception_ptr error;
            try {
                stages.deliver(frame.prepared, next_to_deliver);
            } catch (...) {
                error = std::current_exception();
            }
            lock.lock();
            if (error && !failure) failure = error;
            ++next_to_deliver;
            free_buffers.push_back(frame.buffer);
            changed.notify_all();
        }
        delivering = false;
    }

    void work() {
        std::unique_lock<std::mutex> lock(mutex);
        while (true) {
            changed.wait(lock, [&] { return failure || !drawn.empty() || drawing_done; });
            if (failure || (drawn.empty() && drawing_done)) return;
            const auto [number, buffer] = drawn.front();
            drawn.pop_front();
            lock.unlock();
            InFlight frame{buffer, {}};
            try {
                frame.prepared = stages.prepare(buffers[static_cast<size_t>(buffer)], number);
            } catch (...) {
                fail(std::current_exception());
                return;
            }
            lock.lock();
            prepared.emplace(number, std::move(frame));
            deliver_in_order(lock);
        }
    }
};

}  // namespace

int worker_count() {
    const unsigned cores = std::thread::hardware_concurrency();
    return cores > 0 ? static_cast<int>(cores) : 1;
}

void run_frame_pipeline(offscreen::EffectRenderer& renderer, const std::vector<float>& effect_times,
                        const FrameStages& stages, int workers) {
    Pipeline pipeline{stages, {}, {}, {}, {}, {}, {}, 0, false, false, nullptr};
    // Enough buffers that every worker has a frame while the next is drawn.
    const int buffer_count = workers + 2;
    pipeline.buffers.resize(static_cast<size_t>(buffer_count));
    for (int buffer = buffer_count - 1; buffer >= 0; --buffer)
        pipeline.free_buffers.push_back(buffer);

    std::vector<std::thread> threads;
    for (int worker = 0; worker < workers; ++worker)
        threads.emplace_back([&pipeline] { pipeline.work(); });

    for (size_t number = 0; number < effect_times.size(); ++number) {
        int buffer = -1;
        {
            std::unique_lock<std::mutex> lock(pipeline.mutex);
            pipeline.changed.wait(
                lock, [&] { return pipeline.failure || !pipeline.free_buffers.empty(); });
            if (pipeline.failure) break;
            buffer = pipeline.free_buffers.back();
            pipeline.free_buffers.pop_back();
        }
        try {
            renderer.render_into(effect_times[number],
                                 pipeline.buffers[static_cast<size_t>(buffer)]);
        } catch (...) {
            pipeline.fail(std::current_exception());
            break;
        }
        std::lock_guard<std::mutex> lock(pipeline.mutex);
        pipeline.drawn.emplace_back(static_cast<int>(number), buffer);
        pipeline.changed.notify_all();
    }
    {
        std::lock_guard<std::mutex> lock(pipeline.mutex);
        pipeline.drawing_done = true;
        pipeline.changed.notify_all();
    }
    for (std::thread& thread : threads) thread.join();
    if (pipeline.failure) std::rethrow_exception(pipeline.failure);
}
