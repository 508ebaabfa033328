#include "shell/ui/FlashForm.h"

#include <QApplication>
#include <QWidget>

void FlashForm(QWidget *form)
{
    if (form)
        QApplication::alert(form->window(), 0);  // 0: until the window is activated
}
