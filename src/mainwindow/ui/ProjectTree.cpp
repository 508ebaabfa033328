/*
 * Builds the headings of the tree once, in the constructor, and afterwards replaces just the
 * entries under them each time a folder is read. The section table drives the refill, the icons
 * and the expanded states, so its order and the icon arrays have to agree. The three library nodes
 * are fixed items whose captions and hints are set apart from the folder, from the settings. User
 * actions leave through one signal, EntryChosen, sent by a double click or by Enter; the receiver
 * decides what opening means. The tooltip code looks up previews in the folder last given to the
 * tree.
 */
#include "mainwindow/ui/ProjectTree.h"

#include "projectdb/ui/DbFillBoreholeNode.h"
#include "shell/QdDna.h"
#include "shell/ui/Quendal_Icons.h"
#include "shell/ui/ShellIcons.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QToolTip>
#include <QUrl>

namespace {

// The entry icon of each file section, in the order of ProjectSectionTable.
constexpr std::array<TTreeIcon, kProjectSections> kEntryIcons = {TTreeIcon::DataFile, TTreeIcon::Template,
                                                                 TTreeIcon::Batch,    TTreeIcon::OldData,
                                                                 TTreeIcon::Design,   TTreeIcon::CompiledLog};

// The picture of each file section's heading, in the order of ProjectSectionTable.
constexpr std::array<TQuendalIcon, kProjectSections> kSectionIcons = {
    TQuendalIcon::SectionDataFiles,    TQuendalIcon::SectionDataTemplates, TQuendalIcon::SectionBatchFiles,
    TQuendalIcon::SectionPreviousData, TQuendalIcon::SectionDesigns,       TQuendalIcon::SectionCompiledLogs};

// Without the selectable flag a heading cannot enter the selection, so SelectedEntries needs no
// filter of its own. The main window tests the same flag before it opens a double-clicked item.
constexpr Qt::ItemFlags kHeadingFlags = Qt::ItemIsEnabled;
constexpr Qt::ItemFlags kEntryFlags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;

}  // namespace

// The calls to addSection set the order on screen, which differs from that of the section table.
// UpdateProjectMngr and the expanded states use the heading of each table row unchecked, so a new
// row in the table needs a call here as well.
TProjectTree::TProjectTree(QWidget *parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setExpandsOnDoubleClick(true);
    setUniformRowHeights(true);
    setMouseTracking(true);
    // Long names scroll sideways instead of being cut off.
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    header()->setStretchLastSection(false);
    // A double click on a heading is passed on too; the receiver has to sort headings out by their
    // flags.
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) { emit EntryChosen(item); });

    QTreeWidgetItem *data = AddHeading(kDataFilesHeading, nullptr);
    data->setIcon(0, SectionIcon(TQuendalIcon::SectionDataFiles));
    const auto &table = ProjectSectionTable();
    auto addSection = [&](TProjectSection section, QTreeWidgetItem *parentItem) {
        m_sections[section] = AddHeading(QString::fromLatin1(table[section].Caption), parentItem);
        m_sections[section]->setIcon(0, SectionIcon(kSectionIcons[section]));
    };
    addSection(psDataFiles, data);
    m_boreholes = AddHeading(kBoreholeSectionCaption, data);
    m_boreholes->setIcon(0, SectionIcon(TQuendalIcon::SectionBoreholes));
    addSection(psDataTemplates, data);
    addSection(psQD7Files, data);
    addSection(psBatchFiles, data);
    addSection(psDesigns, nullptr);
    addSection(psCompiledLogs, nullptr);
    QTreeWidgetItem *system = AddHeading(kSystemFilesHeading, nullptr);
    system->setIcon(0, SectionIcon(TQuendalIcon::SectionSystemFiles));
    // The index follows TSystemNode: keywords, patterns, symbols. The nodes have no caption until
    // RefreshSystemFileNodes runs.
    for (int node = 0; node < 3; ++node) {
        m_system[node] = new QTreeWidgetItem(system);
        m_system[node]->setFlags(kEntryFlags);
        m_system[node]->setIcon(0, TreeIcon(TTreeIcon::Library));
    }
    data->setExpanded(true);
    system->setExpanded(true);
}

QTreeWidgetItem *TProjectTree::AddHeading(const QString &caption, QTreeWidgetItem *parentItem)
{
    auto *item = parentItem ? new QTreeWidgetItem(parentItem) : new QTreeWidgetItem(this);
    item->setText(0, caption);
    item->setFlags(kHeadingFlags);
    item->setIcon(0, TreeIcon(TTreeIcon::Section));
    return item;
}

// The section headings stay and their entries are deleted and made anew, so a pointer to an entry
// must not be kept across this call, while one from Section() stays valid.
void TProjectTree::UpdateProjectMngr(const QString &folder)
{
    m_folder = folder;
    for (const TProjectSectionInfo &info : ProjectSectionTable()) {
        QTreeWidgetItem *section = m_sections[info.Section];
        qDeleteAll(section->takeChildren());
        for (const QString &name : FillSection(folder, QString::fromLatin1(info.Extension))) {
            auto *entry = new QTreeWidgetItem(section, QStringList{name});
            entry->setFlags(kEntryFlags);
            entry->setIcon(0, TreeIcon(kEntryIcons[info.Section]));
        }
    }
    // The borehole entries are made elsewhere, so their flags and icon are set afterwards; with
    // kEntryFlags they can be selected like the file entries.
    DB_FillBoreholeNode(m_boreholes, folder);
    for (int i = 0; i < m_boreholes->childCount(); ++i) {
        m_boreholes->child(i)->setFlags(kEntryFlags);
        m_boreholes->child(i)->setIcon(0, TreeIcon(TTreeIcon::Borehole));
    }
}

void TProjectTree::RefreshSystemFileNodes(TDNA &dna)
{
    const std::array<std::pair<QString, QString>, 3> nodes = {{
        {QStringLiteral("Keywords - "), dna.QdKeyWords()},
        {QStringLiteral("Patterns - "), dna.QdPatterns()},
        {QStringLiteral("Symbols - "), dna.QdSymbols()},
    }};
    // The caption has the bare file name and the hint the whole path: a keyword file /lib/std.key
    // shows as "Keywords - std.key".
    for (int node = 0; node < 3; ++node) {
        m_system[node]->setText(0, nodes[node].first + QFileInfo(nodes[node].second).fileName());
        m_system[node]->setToolTip(0, nodes[node].second);
    }
}

void TProjectTree::ReadExpandedStates(const TDNA &dna)
{
    // info.Expanded is a pointer to a member of TDNA, so each table row names the setting its
    // section uses. The boreholes have no row in the table and are handled by hand.
    for (const TProjectSectionInfo &info : ProjectSectionTable())
        m_sections[info.Section]->setExpanded(dna.*info.Expanded);
    m_boreholes->setExpanded(dna.GtrlOpen);
}

void TProjectTree::StoreExpandedStates(TDNA &dna) const
{
    for (const TProjectSectionInfo &info : ProjectSectionTable())
        dna.*info.Expanded = m_sections[info.Section]->isExpanded();
    dna.GtrlOpen = m_boreholes->isExpanded();
}

QList<QTreeWidgetItem *> TProjectTree::SelectedEntries() const
{
    QList<QTreeWidgetItem *> entries;
    // The iterator takes a non-const tree, hence the cast; the tree is not changed. It walks from
    // top to bottom, which gives tree order and not the order of the clicks.
    for (QTreeWidgetItemIterator it(const_cast<TProjectTree *>(this), QTreeWidgetItemIterator::Selected); *it; ++it)
        entries << *it;
    return entries;
}

// The parent's caption tells what kind of entry it is. A top-level item gets an empty one.
TTreeEntry TProjectTree::EntryOf(const QTreeWidgetItem *item)
{
    return {item->text(0), item->parent() ? item->parent()->text(0) : QString()};
}

QList<TTreeEntry> TProjectTree::SelectedTreeEntries() const
{
    QList<TTreeEntry> entries;
    for (const QTreeWidgetItem *item : SelectedEntries())
        entries << EntryOf(item);
    return entries;
}

void TProjectTree::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && event->modifiers() == Qt::NoModifier && currentItem()) {
        emit EntryChosen(currentItem());
        event->accept();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

bool TProjectTree::viewportEvent(QEvent *event)
{
    // Tooltips are handled here in full, so that the settings can switch previews and hints
    // separately. Other events go to the base class.
    if (event->type() != QEvent::ToolTip)
        return QTreeWidget::viewportEvent(event);
    // A design shows its preview picture when there is one and previews are
    // on; a library node names its file when hints are on.
    auto *help = static_cast<QHelpEvent *>(event);
    const QTreeWidgetItem *item = itemAt(help->pos());
    QString tip;
    if (item) {
        const QString preview = DesignPreviewHint(m_folder, item->text(0));
        // A name with a preview path counts as a design. If its picture is missing or previews are
        // off it shows no tip at all, and does not fall back to the item's own hint.
        if (!preview.isEmpty()) {
            if (DNA().ShowLdfPreviews && QFileInfo(preview).isFile())
                tip = QStringLiteral("<img src=\"%1\" width=\"240\">")
                          .arg(QUrl::fromLocalFile(preview).toString().toHtmlEscaped());
        } else if (DNA().ShowHints) {
            tip = item->toolTip(0);
        }
    }
    if (tip.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), tip, viewport());
    // Reporting the event as handled keeps the base class from showing the item's hint when hints
    // are off.
    return true;
}
