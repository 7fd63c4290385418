// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The preview's pictures, made off the window's thread. One worker thread takes the sheets to
// make, the one asked for first and then its neighbours, renders both sides of each and hands
// them back on the window's thread, where a small cache keeps the sheets around the one on
// show. Pictures of sheets or of a size asked for before are dropped when they arrive.

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <tuple>

#include "desktop/cancel_token.h"
#include "document/document_module.h"

namespace listoran::document {

// A sheet made for the preview: its pages and cells, and its two sides as pictures that fit
// the size asked for (in device pixels, their device pixel ratio set), or why it could not be
// made.
struct RenderedSheet {
    int sheet = -1;
    PreviewSheet shape;  // without its PDF, which is dropped once rendered
    QImage front;
    QImage back;
    QString error;  // a message for the user; then there are no pictures
};

class SheetRenderer final : public QObject {
public:
    // `ready` is told, on this object's thread, of each sheet that comes into the cache while
    // it is the one wanted.
    explicit SheetRenderer(std::function<void(int sheet)> ready, QObject* parent = nullptr);
    // Stops the worker: it ends after the sheet it is making, which is thrown away.
    ~SheetRenderer() override;
    SheetRenderer(const SheetRenderer&) = delete;
    SheetRenderer& operator=(const SheetRenderer&) = delete;

    // Makes these sheets from now on, as `look` says; forgets those made before.
    void setSheets(std::shared_ptr<const Sheets> sheets, const SheetLook& look);
    // Makes nothing any more.
    void clear();
    // The size that each side's picture is to fit, in device pixels, and their pixel ratio.
    // Another size forgets the pictures made before.
    void setSize(QSize pixels, qreal pixelRatio);
    QSize size() const { return m_size; }

    // Asks for `sheet`, then its next and previous neighbours, instead of what was asked
    // before; the sheets already in the cache are not made again.
    void want(int sheet);
    // The sheet when it is in the cache, else null.
    const RenderedSheet* find(int sheet) const;

private:
    struct Task {
        std::uint64_t generation = 0;
        int sheet = 0;
        QSize size;
        qreal pixelRatio = 1;
        std::shared_ptr<const Sheets> sheets;
        SheetLook look;
    };
    // A sheet at a size of one generation of the sheets: what the worker has taken.
    using TaskKey = std::tuple<std::uint64_t, int, int, int>;
    static TaskKey keyOf(const Task& task) {
        return {task.generation, task.sheet, task.size.width(), task.size.height()};
    }

    void newGeneration();
    void work();
    void arrived(const Task& task, std::shared_ptr<RenderedSheet> made);

    std::function<void(int)> m_ready;
    // The window's thread only.
    std::shared_ptr<const Sheets> m_sheets;
    SheetLook m_look;
    std::uint64_t m_generation = 0;
    QSize m_size{1, 1};
    qreal m_pixelRatio = 1;
    int m_wanted = -1;
    // At most five sheets: the one on show and two on either side, two pictures each. At the
    // size of a full-screen preview a side's picture takes a few megabytes, so the cache stays
    // within some tens of megabytes however long the document is.
    static constexpr std::size_t kCachedSheets = 5;
    std::map<int, RenderedSheet> m_cache;

    // Shared with the worker, under m_mutex.
    std::mutex m_mutex;
    std::condition_variable m_wake;
    desktop::CancelToken m_stopped;  // the renderer goes: the worker ends
    std::deque<Task> m_tasks;
    std::set<TaskKey> m_taken;  // taken by the worker, their pictures not yet arrived

    std::thread m_worker;  // last: started once everything it uses is there
};

}  // namespace listoran::document
