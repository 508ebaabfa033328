#pragma once
// The keyword picker: a small stay-on-top window listing the keywords of the
// settings' keyword table, each with a swatch of its pattern, that reports the
// keyword the user chooses. The grid's keyword cells share one picker
// (SharedKeywordPicker) that stays open beside the data editor.

#include <QDialog>

#include <functional>

class TfrmKeySelect : public QDialog {
    Q_OBJECT
public:
    explicit TfrmKeySelect(QWidget *parent = nullptr);
    ~TfrmKeySelect() override;

    // Loads the table named by the settings, shows the window without
    // blocking and selects the keyword.
    void Display(const QString &keyword);
    // Set by the caller before showing the window.
    std::function<void(const QString &keyword)> OnSelect;
};

// The one picker shared by the grids, made on first use.
TfrmKeySelect &SharedKeywordPicker();
