#pragma once
// The pattern designer and its options dialog built with sample content, for
// pictures of every window.

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

struct PatDesignerScreen {
    QString name;  // file name of its picture, without extension
    std::function<std::unique_ptr<QWidget>()> build;
};

std::vector<PatDesignerScreen> PatDesignerScreens();
