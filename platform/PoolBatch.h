#pragma once

#include "platform/PoolPaint.h"

#include <functional>
#include <utility>
#include <vector>

namespace velkor::platform {

/// Paintings gathered ahead of a frame (each into an image of its own) and run together on one thread of Qt's pool,
/// each followed on the calling thread by its finishing step: one wake-up for all of them instead of one each. Run
/// at the latest when the batch goes, so nothing added is left undone.
class PoolBatch
{
public:
    PoolBatch() = default;
    PoolBatch(const PoolBatch&) = delete;
    PoolBatch& operator=(const PoolBatch&) = delete;
    ~PoolBatch() { run(); }

    void add(std::function<void()> paint, std::function<void()> finish)
    {
        work_.push_back({std::move(paint), std::move(finish)});
    }

    std::size_t size() const { return work_.size(); }

    void run()
    {
        if (work_.empty())
            return;
        std::vector<Work> work = std::move(work_);
        work_.clear();
        paintOnPoolThread([&work] {
            for (Work& w : work)
                w.paint();
        });
        for (Work& w : work)
            w.finish();
    }

private:
    struct Work
    {
        std::function<void()> paint;
        std::function<void()> finish;
    };
    std::vector<Work> work_;
};

} // namespace velkor::platform
