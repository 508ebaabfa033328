#pragma once
// Whether a user sees every column of a table whole: each header section
// lies inside the table's viewport and is wider than its title.

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QTableWidget>

inline void ExpectEveryColumnOnScreen(const QTableWidget &table)
{
    const QHeaderView *header = table.horizontalHeader();
    const int shown = table.viewport()->width();
    for (int column = 0; column < table.columnCount(); ++column) {
        const QTableWidgetItem *item = table.horizontalHeaderItem(column);
        const QString title = item ? item->text() : QString();
        SCOPED_TRACE(title.toStdString());
        const int left = header->sectionViewportPosition(column);
        EXPECT_GE(left, 0);
        EXPECT_LE(left + header->sectionSize(column), shown);
        EXPECT_GT(header->sectionSize(column), header->fontMetrics().horizontalAdvance(title));
    }
}
