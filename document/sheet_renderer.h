// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The preview's pictures, made off the window's thread. A worker thread takes the sheets to
// make, the one asked for first and then its neighbours, makes each sheet's PDF and renders its
// two sides, each on a thread of its own; the pictures come back on the window's thread, where
// a small cache keeps the sheets around the one on show. Pictures of sheets or of a size asked
// for before are dropped when they arrive.
//
// A side is given up when its picture is no longer wanted (a sheet far from it asked for, the
// preview closed or gone) and when it takes longer than the renderer's time limit. Poppler
// looks at the render's abort callback only now and then, and on a page of deeply nested forms
// it may not look for minutes: so nothing waits for a render's thread. A given-up render ends
// on its own once Poppler asks; the program's end asks threadsEnded() whether one still runs.

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>

#include "document/document_module.h"

namespace listoran::document {

// How long the preview waits for one side's picture. A page that takes longer is most likely
// one that would take hours; a slow but ordinary page of scans takes well under a second.
inline constexpr std::chrono::seconds kSideTimeLimit{10};

// A sheet made for the preview: its pages and cells, and its two sides as pictures that fit
// the size asked for (in device pixels, their device pixel ratio set), or why it could not be
// made.
struct RenderedSheet {
    int sheet = -1;
    PreviewSheet shape;  // without its PDF, which is dropped once rendered
    QImage front;
    QImage back;
    QString error;  // a message for the user; then there are no pictures
    // Sides not drawn within the time limit, which have no picture. Once a side took too long,
    // it is not tried again for the same sheets.
    bool frontTooSlow = false;
    bool backTooSlow = false;
};

class SheetRenderer final : public QObject {
public:
    // `ready` is told, on this object's thread, of each sheet that comes into the cache while
    // it is the one wanted. Each side's picture is given up after `sideLimit`.
    explicit SheetRenderer(std::function<void(int sheet)> ready,
                           std::chrono::milliseconds sideLimit = kSideTimeLimit,
                           QObject* parent = nullptr);
    // Gives up what is being made, without waiting for it.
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
    std::chrono::milliseconds sideLimit() const { return m_sideLimit; }

    // Asks for `sheet`, then its next and previous neighbours, instead of what was asked
    // before; the sheets already in the cache are not made again. Sheets being made that are
    // none of them are given up.
    void want(int sheet);
    // Makes nothing until a sheet is asked for again, and gives up what is being made; the
    // cache stays.
    void rest();
    // The sheet when it is in the cache, else null.
    const RenderedSheet* find(int sheet) const;

    // Waits up to `within` for the threads of every renderer to end, those of given-up
    // renders too; whether they all have.
    static bool threadsEnded(std::chrono::milliseconds within);

private:
    // A sheet to make: the `sheet` of the sheets `sheetsId` at a size, in a generation of the
    // renderer's pictures.
    struct Task {
        std::uint64_t generation = 0;
        std::uint64_t sheetsId = 0;
        int sheet = 0;
        QSize size;
        qreal pixelRatio = 1;
        std::shared_ptr<const Sheets> sheets;
        SheetLook look;
    };
    using TaskKey = std::tuple<std::uint64_t, int, int, int>;
    static TaskKey keyOf(const Task& task) {
        return {task.generation, task.sheet, task.size.width(), task.size.height()};
    }
    // Shared with the worker and the sides' threads, which may outlive this object; defined
    // with them.
    struct Shared;
    struct Job;
    struct SidePicture;
    static void work(std::shared_ptr<Shared> shared);
    static bool canStart(const Shared& shared);
    static void start(const std::shared_ptr<Shared>& shared, std::unique_lock<std::mutex>& lock);
    static bool finish(Shared& shared, Job& job);
    static void giveUp(Shared& shared, Job& job);

    void newGeneration(bool newSheets);
    void arrived(const Task& task, std::shared_ptr<RenderedSheet> made);

    std::function<void(int)> m_ready;
    const std::chrono::milliseconds m_sideLimit;
    // The window's thread only.
    std::shared_ptr<const Sheets> m_sheets;
    SheetLook m_look;
    std::uint64_t m_generation = 0;
    std::uint64_t m_sheetsId = 0;
    QSize m_size{1, 1};
    qreal m_pixelRatio = 1;
    int m_wanted = -1;
    // At most five sheets: the one on show and two on either side, two pictures each. At the
    // size of a full-screen preview a side's picture takes a few megabytes, so the cache stays
    // within some tens of megabytes however long the document is.
    static constexpr std::size_t kCachedSheets = 5;
    std::map<int, RenderedSheet> m_cache;

    std::shared_ptr<Shared> m_shared;
};

}  // namespace listoran::document
