// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/sheet_renderer.h"

#include <poppler-qt6.h>

#include <QByteArray>
#include <QMetaObject>
#include <QVariant>
#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <exception>
#include <list>
#include <set>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <utility>

#include "desktop/cancel_token.h"

namespace listoran::document {
namespace {

using Clock = std::chrono::steady_clock;

// The threads of every renderer, counted from before each starts until its last object is gone.
struct ThreadCount {
    std::mutex mutex;
    std::condition_variable none;
    int running = 0;
};

ThreadCount& threadCount() {
    // Never destroyed: a given-up render may count itself out after the program's static
    // objects are gone.
    static auto* count = new ThreadCount;
    return *count;
}

void threadEnded() {
    ThreadCount& count = threadCount();
    {
        const std::lock_guard lock(count.mutex);
        --count.running;
    }
    count.none.notify_all();
}

// Runs `body` on a thread of its own, counted; `body` and what it holds are gone before the
// thread counts itself out.
template <typename Body>
void startCounted(Body body) {
    {
        const std::lock_guard lock(threadCount().mutex);
        ++threadCount().running;
    }
    try {
        std::thread([body = std::move(body)]() mutable {
            {
                Body own = std::move(body);
                own();
            }
            threadEnded();
        }).detach();
    } catch (...) {
        threadEnded();
        throw;
    }
}

// What Poppler's abort callback is given: the render stops once its sheet is given up or its
// time is over.
struct RenderStop {
    desktop::CancelToken cancel;
    Clock::time_point deadline;
    bool asked = false;  // the callback has told Poppler to stop
};

bool shouldStop(const QVariant& payload) {
    auto* stop = static_cast<RenderStop*>(payload.value<void*>());
    stop->asked = stop->asked || stop->cancel.cancelled() || Clock::now() >= stop->deadline;
    return stop->asked;
}

// The page scaled to fit `size` whole, keeping its shape.
QImage renderPage(Poppler::Page& page, QSize size, qreal pixelRatio, RenderStop& stop) {
    const QSizeF points = page.pageSizeF();
    if (points.isEmpty()) throw std::runtime_error("лист без размера");
    const double scale = std::min(size.width() / points.width(), size.height() / points.height());
    const double resolution = 72.0 * std::max(scale, 0.01);
    QImage image =
        page.renderToImage(resolution, resolution, -1, -1, -1, -1, Poppler::Page::Rotate0, nullptr,
                           nullptr, shouldStop, QVariant::fromValue(static_cast<void*>(&stop)));
    if (image.isNull()) throw std::runtime_error("не удалось нарисовать лист");
    image.setDevicePixelRatio(pixelRatio);
    return image;
}

// One side of a sheet's document (0 its front, 1 its back), from a Poppler document of its
// own: one is not to be used by two threads at once.
QImage renderSide(const QByteArray& pdf, int side, QSize size, qreal pixelRatio, RenderStop& stop) {
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(pdf);
    if (!document || document->isLocked() || document->numPages() < 2) {
        throw std::runtime_error("не удалось прочитать сделанный лист");
    }
    document->setRenderHint(Poppler::Document::Antialiasing);
    document->setRenderHint(Poppler::Document::TextAntialiasing);
    document->setRenderHint(Poppler::Document::TextHinting);
    const std::unique_ptr<Poppler::Page> page = document->page(side);
    if (!page) throw std::runtime_error("не удалось прочитать сделанный лист");
    return renderPage(*page, size, pixelRatio, stop);
}

}  // namespace

// One side's picture as its thread leaves it, under Shared::mutex.
struct SheetRenderer::SidePicture {
    enum class State { Drawing, Drawn, Failed, Stopped, TooSlow };
    State state = State::Drawing;
    QImage image;
    QString error;
};

struct SheetRenderer::Shared {
    std::mutex mutex;
    std::condition_variable wake;
    SheetRenderer* renderer;  // null once it has gone; the worker then ends
    const std::chrono::milliseconds sideLimit;
    std::deque<Task> tasks;
    std::set<TaskKey> taken;  // being made, or their pictures not yet arrived
    // The sheets now shown, and the sheet on show, which does not wait behind its neighbours.
    std::uint64_t sheetsId = 0;
    int wanted = -1;
    std::list<Job> jobs;
    // Sides of the sheets `sheetsId` that were not drawn within the limit: (sheet, 0 or 1).
    std::set<std::pair<int, int>> tooSlow;

    Shared(SheetRenderer* r, std::chrono::milliseconds limit) : renderer(r), sideLimit(limit) {}
};

// A sheet being made: its PDF first, on the worker, then its sides on their threads.
struct SheetRenderer::Job {
    Task task;  // without its sheets, which only the worker holds while it makes the PDF
    desktop::CancelToken stop;  // the sides' renders stop when Poppler next asks
    bool givenUp = false;       // its pictures are not wanted: nothing arrives
    bool started = false;       // its PDF made, its sides begun
    Clock::time_point deadline = Clock::time_point::max();
    std::shared_ptr<RenderedSheet> made = std::make_shared<RenderedSheet>();
    std::array<std::shared_ptr<SidePicture>, 2> sides;
};

bool SheetRenderer::threadsEnded(std::chrono::milliseconds within) {
    ThreadCount& count = threadCount();
    std::unique_lock lock(count.mutex);
    return count.none.wait_for(lock, within, [&count] { return count.running == 0; });
}

SheetRenderer::SheetRenderer(std::function<void(int)> ready, std::chrono::milliseconds sideLimit,
                             QObject* parent)
    : QObject(parent),
      m_ready(std::move(ready)),
      m_sideLimit(sideLimit),
      m_shared(std::make_shared<Shared>(this, sideLimit)) {
    startCounted([shared = m_shared] { work(shared); });
}

SheetRenderer::~SheetRenderer() {
    {
        const std::lock_guard lock(m_shared->mutex);
        m_shared->renderer = nullptr;
        m_shared->tasks.clear();
        for (Job& job : m_shared->jobs) giveUp(*m_shared, job);
    }
    m_shared->wake.notify_all();
    // Pictures posted to this object and not yet delivered go with it.
}

void SheetRenderer::giveUp(Shared& shared, Job& job) {
    if (job.givenUp) return;
    job.givenUp = true;
    job.stop.cancel();
    shared.taken.erase(keyOf(job.task));
}

void SheetRenderer::newGeneration(bool newSheets) {
    ++m_generation;
    m_cache.clear();
    m_wanted = -1;
    {
        const std::lock_guard lock(m_shared->mutex);
        m_shared->tasks.clear();
        m_shared->wanted = -1;
        // Sheets of another size still come: the worker waits for the one on show to end
        // before it draws it anew, so that a page too slow to draw is not drawn twice at once.
        if (newSheets) {
            m_shared->sheetsId = ++m_sheetsId;
            m_shared->tooSlow.clear();
            for (Job& job : m_shared->jobs) giveUp(*m_shared, job);
        }
    }
    m_shared->wake.notify_all();
}

void SheetRenderer::setSheets(std::shared_ptr<const Sheets> sheets, const SheetLook& look) {
    newGeneration(true);
    m_sheets = std::move(sheets);
    m_look = look;
}

void SheetRenderer::clear() {
    newGeneration(true);
    m_sheets.reset();
}

void SheetRenderer::setSize(QSize pixels, qreal pixelRatio) {
    pixels = pixels.expandedTo({1, 1});
    if (pixels == m_size && pixelRatio == m_pixelRatio) return;
    m_size = pixels;
    m_pixelRatio = pixelRatio;
    const int wanted = m_wanted;
    newGeneration(false);
    m_wanted = wanted;
}

const RenderedSheet* SheetRenderer::find(int sheet) const {
    const auto found = m_cache.find(sheet);
    return found == m_cache.end() ? nullptr : &found->second;
}

void SheetRenderer::want(int sheet) {
    m_wanted = sheet;
    if (!m_sheets) return;
    const int count = m_sheets->sheetCount();
    {
        const std::lock_guard lock(m_shared->mutex);
        m_shared->wanted = sheet;
        m_shared->tasks.clear();
        for (Job& job : m_shared->jobs) {
            if (std::abs(job.task.sheet - sheet) > 1) giveUp(*m_shared, job);
        }
        for (const int s : {sheet, sheet + 1, sheet - 1}) {
            if (s < 0 || s >= count || m_cache.contains(s)) continue;
            Task task{m_generation, m_sheetsId, s, m_size, m_pixelRatio, m_sheets, m_look};
            if (m_shared->taken.contains(keyOf(task))) continue;
            m_shared->tasks.push_back(std::move(task));
        }
    }
    m_shared->wake.notify_all();
}

void SheetRenderer::rest() {
    {
        const std::lock_guard lock(m_shared->mutex);
        m_shared->wanted = -1;
        m_shared->tasks.clear();
        for (Job& job : m_shared->jobs) giveUp(*m_shared, job);
    }
    m_shared->wake.notify_all();
}

void SheetRenderer::work(std::shared_ptr<Shared> shared) {
    std::unique_lock lock(shared->mutex);
    for (;;) {
        Clock::time_point next = Clock::time_point::max();
        for (auto job = shared->jobs.begin(); job != shared->jobs.end();) {
            if (finish(*shared, *job)) {
                job = shared->jobs.erase(job);
            } else {
                next = std::min(next, job->deadline);
                ++job;
            }
        }
        if (shared->renderer == nullptr) return;
        if (canStart(*shared)) {
            start(shared, lock);
            continue;
        }
        if (next == Clock::time_point::max()) {
            shared->wake.wait(lock);
        } else {
            shared->wake.wait_until(lock, next);
        }
    }
}

// The next sheet is made when none is being made; the one on show does not wait behind its
// neighbours, only behind itself at another size.
bool SheetRenderer::canStart(const Shared& shared) {
    if (shared.tasks.empty()) return false;
    const Task& next = shared.tasks.front();
    bool others = false;
    for (const Job& job : shared.jobs) {
        if (job.givenUp) continue;
        if (job.task.sheetsId == next.sheetsId && job.task.sheet == next.sheet) return false;
        others = true;
    }
    return !others || (next.sheet == shared.wanted && next.sheetsId == shared.sheetsId);
}

// Makes the next sheet's PDF and starts drawing its sides; `lock` is let go meanwhile.
void SheetRenderer::start(const std::shared_ptr<Shared>& shared,
                          std::unique_lock<std::mutex>& lock) {
    Task task = std::move(shared->tasks.front());
    shared->tasks.pop_front();
    shared->taken.insert(keyOf(task));
    std::shared_ptr<const Sheets> sheets = std::move(task.sheets);
    Job& job = shared->jobs.emplace_back();
    job.task = task;
    job.made->sheet = task.sheet;
    lock.unlock();

    PreviewSheet shape;
    QString error;
    try {
        shape = sheets->previewSheet(task.sheet, task.look);
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
    }
    const QByteArray pdf = QByteArray::fromStdString(shape.pdf);
    shape.pdf = std::string();
    // The sheets may go here: the window may have let them go meanwhile.
    sheets.reset();

    lock.lock();
    job.made->shape = std::move(shape);
    job.made->error = error;
    job.started = true;
    if (job.givenUp || !error.isEmpty()) return;
    job.deadline = Clock::now() + shared->sideLimit;
    for (int side = 0; side < 2; ++side) {
        auto picture = std::make_shared<SidePicture>();
        job.sides[side] = picture;
        if (task.sheetsId == shared->sheetsId && shared->tooSlow.contains({task.sheet, side})) {
            picture->state = SidePicture::State::TooSlow;
            continue;
        }
        // Both sides at once: they take about as long each, and a sheet paged to at once is
        // waited for.
        try {
            startCounted([shared, picture, pdf, side, size = task.size, ratio = task.pixelRatio,
                          stop = RenderStop{job.stop, job.deadline, false}]() mutable {
                QImage image;
                QString failure;
                try {
                    image = renderSide(pdf, side, size, ratio, stop);
                } catch (const std::exception& e) {
                    failure = QString::fromUtf8(e.what());
                }
                {
                    const std::lock_guard sideLock(shared->mutex);
                    // A picture that Poppler was told to stop is not whole, whatever it gave.
                    picture->state = stop.asked        ? SidePicture::State::Stopped
                                     : !image.isNull() ? SidePicture::State::Drawn
                                                       : SidePicture::State::Failed;
                    picture->image = std::move(image);
                    picture->error = failure;
                }
                shared->wake.notify_all();
            });
        } catch (const std::system_error&) {
            picture->state = SidePicture::State::Failed;
            picture->error = QStringLiteral("не удалось нарисовать лист");
        }
    }
}

// Hands the job's sheet to the window when its sides are drawn, one failed, or its time is
// over; true when the job is done with.
bool SheetRenderer::finish(Shared& shared, Job& job) {
    if (job.givenUp) return true;
    if (!job.started) return false;
    RenderedSheet& made = *job.made;
    if (made.error.isEmpty()) {
        const bool late = Clock::now() >= job.deadline;
        bool drawing = false;
        for (const std::shared_ptr<SidePicture>& side : job.sides) {
            if (side->state == SidePicture::State::Failed) made.error = side->error;
            if (side->state == SidePicture::State::Drawing && !late) drawing = true;
        }
        if (made.error.isEmpty() && drawing) return false;
    }
    job.stop.cancel();
    if (made.error.isEmpty()) {
        for (int side = 0; side < 2; ++side) {
            SidePicture& picture = *job.sides[side];
            if (picture.state == SidePicture::State::Drawn) {
                (side == 0 ? made.front : made.back) = std::move(picture.image);
                continue;
            }
            (side == 0 ? made.frontTooSlow : made.backTooSlow) = true;
            if (job.task.sheetsId == shared.sheetsId) shared.tooSlow.insert({job.task.sheet, side});
        }
    }
    if (SheetRenderer* renderer = shared.renderer) {
        QMetaObject::invokeMethod(
            renderer,
            [renderer, task = job.task, made = job.made] { renderer->arrived(task, made); },
            Qt::QueuedConnection);
    }
    return true;
}

void SheetRenderer::arrived(const Task& task, std::shared_ptr<RenderedSheet> made) {
    {
        const std::lock_guard lock(m_shared->mutex);
        m_shared->taken.erase(keyOf(task));
    }
    if (task.generation != m_generation) return;  // other sheets, or another size
    m_cache[task.sheet] = std::move(*made);
    // Keep the sheets nearest the one wanted.
    while (m_cache.size() > kCachedSheets) {
        const auto farthest =
            std::max_element(m_cache.begin(), m_cache.end(), [this](const auto& a, const auto& b) {
                return std::abs(a.first - m_wanted) < std::abs(b.first - m_wanted);
            });
        m_cache.erase(farthest);
    }
    if (task.sheet == m_wanted && m_ready) m_ready(task.sheet);
}

}  // namespace listoran::document
