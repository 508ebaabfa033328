#pragma once
// Answers the next modal dialog of a kind as soon as it shows. Work done
// before the dialog opens (reading files, with their progress) may run the
// event loop first, so the dialog is waited for, ten seconds at most.

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

template <class Dialog, class Answer>
void AnswerModal(Answer answer)
{
    auto *poll = new QTimer;
    auto waited = std::make_shared<QElapsedTimer>();
    waited->start();
    QObject::connect(poll, &QTimer::timeout, [poll, waited, answer] {
        auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
        if (!dialog && waited->elapsed() < 10000)
            return;
        poll->stop();
        poll->deleteLater();
        ASSERT_NE(dialog, nullptr);
        answer(*dialog);
    });
    poll->start(0);
}
