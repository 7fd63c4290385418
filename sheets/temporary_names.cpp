// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheets/temporary_names.h"

namespace listoran::sheets {

namespace {
TemporaryNameWatch* theWatch = nullptr;
}  // namespace

void setTemporaryNameWatch(TemporaryNameWatch* watch) { theWatch = watch; }

// The watch is copied once here, so hold() and release() reach the same object even if
// setTemporaryNameWatch() is called while this change lives. With no watch set, the members do
// nothing.
TemporaryNameChange::TemporaryNameChange() : m_watch(theWatch) {
    if (m_watch != nullptr) m_watch->hold();
}

TemporaryNameChange::~TemporaryNameChange() {
    if (m_watch != nullptr) m_watch->release();
}

void TemporaryNameChange::added(const std::string& path) {
    if (m_watch != nullptr) m_watch->added(path);
}

void TemporaryNameChange::removed(const std::string& path) {
    if (m_watch != nullptr) m_watch->removed(path);
}

}  // namespace listoran::sheets
