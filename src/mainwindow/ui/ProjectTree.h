#pragma once
// The project tree: the program's files in the project folder by kind, the
// boreholes of the folder's project database, and the three library files in
// use. Headings and sections cannot be selected; entries can, several at
// once. The main window runs the commands; the tree knows its layout, its
// contents and its hints.

#include "shell/ProjectFiles.h"

#include <QTreeWidget>

class TDNA;

class TProjectTree : public QTreeWidget {
    Q_OBJECT
public:
    enum TSystemNode { snKeywords, snPatterns, snSymbols };

    explicit TProjectTree(QWidget *parent = nullptr);

    // Refills every section from the folder.
    void UpdateProjectMngr(const QString &folder);
    // The width the names shown take, indented as they are.
    int NamesWidth() const { return sizeHintForColumn(0); }
    // The captions and hints of the three library nodes from the settings.
    void RefreshSystemFileNodes(TDNA &dna);

    // Expanded states of the sections, read from and stored in the settings.
    void ReadExpandedStates(const TDNA &dna);
    void StoreExpandedStates(TDNA &dna) const;

    QTreeWidgetItem *Section(TProjectSection section) const { return m_sections[section]; }
    QTreeWidgetItem *BoreholeSection() const { return m_boreholes; }
    QTreeWidgetItem *SystemNode(TSystemNode node) const { return m_system[node]; }

    // The selected entries in tree order.
    QList<QTreeWidgetItem *> SelectedEntries() const;
    static TTreeEntry EntryOf(const QTreeWidgetItem *item);
    QList<TTreeEntry> SelectedTreeEntries() const;

    // The project folder the design previews are looked up in.
    void SetProjectFolder(const QString &folder) { m_folder = folder; }

signals:
    // An entry is to be opened: double-clicked, or Enter pressed on the
    // current one, so the tree can be worked from the keyboard as well.
    void EntryChosen(QTreeWidgetItem *item);

protected:
    bool viewportEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QTreeWidgetItem *AddHeading(const QString &caption, QTreeWidgetItem *parent);

    std::array<QTreeWidgetItem *, kProjectSections> m_sections{};
    QTreeWidgetItem *m_boreholes = nullptr;
    std::array<QTreeWidgetItem *, 3> m_system{};
    QString m_folder;
};
