// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/layout_list_model.h"

LayoutListModel::LayoutListModel(const listoran::LayoutList& list, QObject* parent)
    : QAbstractListModel(parent), m_list(list), m_shownRevision(list.revision()) {}

int LayoutListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_list.count();
}

QVariant LayoutListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_list.count()) return {};
    if (role != Qt::DisplayRole) return {};
    return QString::fromUtf8(m_list.text(index.row()));
}

void LayoutListModel::showLines() {
    if (m_shownRevision == m_list.revision()) return;
    // The engine has already replaced the lines; the view has only to forget the old rows.
    beginResetModel();
    m_shownRevision = m_list.revision();
    endResetModel();
}
