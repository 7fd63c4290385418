// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A question to the print server asked off the window's thread, its answer given back on it:
// the dialogs that list printers and papers stay responsive while a server keeps them waiting.
// The question's progress comes from a CancelToken (cancel_token.h) that the dialog cancels when
// it goes.

#include <QFutureWatcher>
#include <QObject>
#include <QPromise>
#include <QThreadPool>
#include <memory>
#include <new>
#include <utility>
#include <variant>

#include "sheets/memory_shortage.h"
#include "sheets/progress.h"
#include "sheets/sheet_error.h"

namespace listoran::desktop {

template <typename T>
using Answer = std::variant<T, sheets::SheetError>;

// Asks `question` on a thread of the pool and gives its answer, or its error, to `use` on the
// thread of `context`, unless `context` is gone by then.
template <typename T, typename Question, typename Use>
void askOffThread(QObject* context, Question question, Use use) {
    auto promise = std::make_shared<QPromise<Answer<T>>>();
    auto* watcher = new QFutureWatcher<Answer<T>>(context);
    QObject::connect(watcher, &QFutureWatcherBase::finished, context,
                     [watcher, use = std::move(use)] {
                         watcher->deleteLater();
                         if (watcher->future().resultCount() > 0) use(watcher->result());
                     });
    watcher->setFuture(promise->future());
    promise->start();
    QThreadPool::globalInstance()->start([promise, question = std::move(question)] {
        try {
            promise->addResult(Answer<T>(std::in_place_index<0>, question()));
        } catch (const sheets::SheetError& e) {
            promise->addResult(Answer<T>(std::in_place_index<1>, e));
        } catch (const std::bad_alloc&) {
            promise->addResult(Answer<T>(std::in_place_index<1>, sheets::outOfMemory()));
        } catch (const std::exception& e) {
            promise->addResult(
                Answer<T>(std::in_place_index<1>,
                          sheets::SheetError(sheets::Failure::PrintSystem, e.what())));
        }
        promise->finish();
    });
}

}  // namespace listoran::desktop
