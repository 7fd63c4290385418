// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One of the engine's lists of layout lines as an item model, for a list view to show: a row
// for each line, with its text. The view's selection model shows which lines the engine has
// selected (the window sets it).
//
// The engine's list is the only copy of the lines and of their selection. The model reads it
// and does not change it; after the engine has changed the list, showLines() makes the view
// read it again.

#include <QAbstractListModel>
#include <cstdint>

#include "engine/window/layout_list.h"

class LayoutListModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit LayoutListModel(const listoran::LayoutList& list, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // Resets the model if the engine's list has got other lines since it was last shown; a
    // change of selection alone leaves the rows as they are.
    void showLines();

private:
    const listoran::LayoutList& m_list;
    std::uint64_t m_shownRevision;
};
