#pragma once
// The rich-text, index-sheet and symbol range windows built with sample
// content, for pictures of every window.

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

struct RichTextScreen {
    QString name;  // file name of its picture, without extension
    std::function<std::unique_ptr<QWidget>()> build;
};

std::vector<RichTextScreen> RichTextScreens();
