// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one way the window's thread tells work on another thread that it is no longer wanted:
// a progress dialog's «Отмена», a dialog closed while it still asks the print server, a
// window that goes. Copies share one flag, so the work keeps its copy however long it runs.
//
//   CancelToken token;
//   runOffThread([progress = token.progress()] { return printerPapers(name, progress); });
//   token.cancel();  // the question ends as soon as it next reports

#include <atomic>
#include <cstdint>
#include <memory>

#include "sheets/progress.h"

namespace listoran::desktop {

class CancelToken {
public:
    CancelToken() : m_cancelled(std::make_shared<std::atomic<bool>>(false)) {}

    void cancel() const { m_cancelled->store(true); }
    bool cancelled() const { return m_cancelled->load(); }

    // The sheets' progress callback that stops their work once the token is cancelled.
    sheets::Progress progress() const {
        return [cancelled = m_cancelled](std::int64_t, std::int64_t) { return !cancelled->load(); };
    }

private:
    std::shared_ptr<std::atomic<bool>> m_cancelled;
};

}  // namespace listoran::desktop
