// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/sheet_renderer.h"

#include <poppler-qt6.h>

#include <QByteArray>
#include <QMetaObject>
#include <algorithm>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <thread>
#include <utility>

namespace listoran::document {
namespace {

// The page scaled to fit `size` whole, keeping its shape.
QImage renderPage(Poppler::Page& page, QSize size, qreal pixelRatio) {
    const QSizeF points = page.pageSizeF();
    if (points.isEmpty()) throw std::runtime_error("лист без размера");
    const double scale = std::min(size.width() / points.width(), size.height() / points.height());
    const double resolution = 72.0 * std::max(scale, 0.01);
    QImage image = page.renderToImage(resolution, resolution);
    if (image.isNull()) throw std::runtime_error("не удалось нарисовать лист");
    image.setDevicePixelRatio(pixelRatio);
    return image;
}

// One side of a sheet's document (0 its front, 1 its back), from a Poppler document of its
// own: one is not to be used by two threads at once.
QImage renderSide(const QByteArray& pdf, int side, QSize size, qreal pixelRatio) {
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(pdf);
    if (!document || document->isLocked() || document->numPages() < 2) {
        throw std::runtime_error("не удалось прочитать сделанный лист");
    }
    document->setRenderHint(Poppler::Document::Antialiasing);
    document->setRenderHint(Poppler::Document::TextAntialiasing);
    document->setRenderHint(Poppler::Document::TextHinting);
    const std::unique_ptr<Poppler::Page> page = document->page(side);
    if (!page) throw std::runtime_error("не удалось прочитать сделанный лист");
    return renderPage(*page, size, pixelRatio);
}

}  // namespace

SheetRenderer::SheetRenderer(std::function<void(int)> ready, QObject* parent)
    : QObject(parent), m_ready(std::move(ready)), m_worker([this] { work(); }) {}

SheetRenderer::~SheetRenderer() {
    {
        const std::lock_guard lock(m_mutex);
        m_stopped.cancel();
        m_tasks.clear();
    }
    m_wake.notify_all();
    m_worker.join();
    // Pictures posted to this object and not yet delivered go with it.
}

void SheetRenderer::newGeneration() {
    ++m_generation;
    m_cache.clear();
    m_wanted = -1;
    const std::lock_guard lock(m_mutex);
    m_tasks.clear();
}

void SheetRenderer::setSheets(std::shared_ptr<const Sheets> sheets, const SheetLook& look) {
    newGeneration();
    m_sheets = std::move(sheets);
    m_look = look;
}

void SheetRenderer::clear() {
    newGeneration();
    m_sheets.reset();
}

void SheetRenderer::setSize(QSize pixels, qreal pixelRatio) {
    pixels = pixels.expandedTo({1, 1});
    if (pixels == m_size && pixelRatio == m_pixelRatio) return;
    m_size = pixels;
    m_pixelRatio = pixelRatio;
    const int wanted = m_wanted;
    newGeneration();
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
        const std::lock_guard lock(m_mutex);
        m_tasks.clear();
        for (const int s : {sheet, sheet + 1, sheet - 1}) {
            if (s < 0 || s >= count || m_cache.contains(s)) continue;
            Task task{m_generation, s, m_size, m_pixelRatio, m_sheets, m_look};
            if (m_taken.contains(keyOf(task))) continue;
            m_tasks.push_back(std::move(task));
        }
    }
    m_wake.notify_one();
}

void SheetRenderer::work() {
    for (;;) {
        Task task;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopped.cancelled() || !m_tasks.empty(); });
            if (m_stopped.cancelled()) return;
            task = std::move(m_tasks.front());
            m_tasks.pop_front();
            m_taken.insert(keyOf(task));
        }
        auto made = std::make_shared<RenderedSheet>();
        made->sheet = task.sheet;
        try {
            made->shape = task.sheets->previewSheet(task.sheet, task.look);
            const QByteArray pdf = QByteArray::fromStdString(made->shape.pdf);
            made->shape.pdf = std::string();
            // The back on a thread of its own: the two sides take about as long each, and a
            // sheet paged to at once is waited for.
            QImage back;
            std::exception_ptr backFailed;
            std::thread backMaker([&] {
                try {
                    back = renderSide(pdf, 1, task.size, task.pixelRatio);
                } catch (...) {
                    backFailed = std::current_exception();
                }
            });
            try {
                made->front = renderSide(pdf, 0, task.size, task.pixelRatio);
            } catch (...) {
                backMaker.join();
                throw;
            }
            backMaker.join();
            if (backFailed) std::rethrow_exception(backFailed);
            made->back = std::move(back);
        } catch (const std::exception& e) {
            made->front = made->back = QImage();
            made->error = QString::fromUtf8(e.what());
        }
        // The sheets may go with the task: the window may have let them go meanwhile.
        task.sheets.reset();
        QMetaObject::invokeMethod(
            this, [this, task, made = std::move(made)] { arrived(task, made); },
            Qt::QueuedConnection);
    }
}

void SheetRenderer::arrived(const Task& task, std::shared_ptr<RenderedSheet> made) {
    {
        const std::lock_guard lock(m_mutex);
        m_taken.erase(keyOf(task));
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
