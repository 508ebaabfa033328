/*
 * Builds still pictures of the data editor with its menus open, and one live editor for the tool
 * bar. Each picture function opens the sample in an editor of its own through SamplePage, shows
 * it, takes its image into a TOpenMenuPicture and paints the menus over that image, a submenu
 * being placed by the rectangle its parent menu was drawn in. No menu is really popped up, so
 * nothing waits for a user. The label handed back holds the finished image alone, so the editor
 * can go when the function ends.
 */
#include "editor/ui/EditorToolScreens.h"

#include "editor/NewDataPage.h"
#include "editor/StringGrid.h"
#include "editor/ui/BaseGrid.h"
#include "data/ClassDefs.h"
#include "editor/ui/DataEditor.h"
#include "shell/QdDna.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QTabWidget>

namespace {

// The sample opened on its first page of the kind (on "BH Info" when none).
std::unique_ptr<TDataEditorFrm> SamplePage(TQDData kind)
{
    auto page = std::make_unique<TDataEditorFrm>();
    page->resize(1000, 640);
    page->OpenDataFile(QDir(DNA().ProjectFolder).filePath(QStringLiteral("MW-3.ldat8")), false);
    TBaseGrid *shown = nullptr;
    for (int i = 0; TBaseGrid *grid = page->GridPage(i); ++i)
        if (!shown && grid->Grid().Tag == kind)
            shown = grid;
    // A sample without the kind gets a page of it, except for qdBase, which leaves the editor on
    // the page it opened with. The callback answers the question for a name without a dialog. A
    // negative index means no page was added, and the current page then stays.
    if (!shown && kind != qdBase) {
        // Added as the user adds one, so its columns carry their titles.
        const int added =
            NewDataItem(page->Doc(), kind, {}, [](QString &name, QString &, const QStringList &, const QStringList *) {
                name = QStringLiteral("Moisture");
                return true;
            });
        shown = added >= 0 ? page->GridPage(added) : nullptr;
    }
    if (shown)
        page->PageControl()->setCurrentWidget(shown);
    // Comes after the switch of pages, so that the actions are updated for the page now in front.
    page->UpdateActions();
    return page;
}

// A menu drawn open over the page at a point of the page, and the submenu of
// one of its entries (when named) beside that entry.
class TOpenMenuPicture {
public:
    // The image is taken once, here: later changes to the page are not in the picture. The page is
    // held by reference and must outlive this object, because Below asks its menu bar.
    explicit TOpenMenuPicture(TDataEditorFrm &page) : m_page(page), m_picture(page.grab()) {}

    // Draws the menu with its top left at the page point; answers the menu's
    // rectangle in the picture.
    QRect Draw(QMenu &menu, const QPoint &at)
    {
        // A menu that was never popped up may not have its final size yet, and grab draws it at
        // the size it has.
        menu.ensurePolished();
        menu.adjustSize();
        const QPixmap drawn = menu.grab();
        QRect where(at, drawn.size());
        // Must come before the painter is made: Grow may replace m_picture, which cannot be done
        // while a painter is open on it.
        Grow(where);
        QPainter painter(&m_picture);
        painter.drawPixmap(where.topLeft(), drawn);
        return where;
    }
    // Draws the submenu of the entry beside it.
    QRect DrawSubmenu(QMenu &menu, const QRect &menuRect, QMenu &submenu)
    {
        // The entry's place is relative to its menu, so the menu's corner is added. The submenu
        // overlaps the menu by 4 pixels: a menu at (10, 24), 200 wide, with the entry at 60 puts
        // it at (206, 84).
        const QRect entry = menu.actionGeometry(submenu.menuAction());
        return Draw(submenu, menuRect.topLeft() + QPoint(menuRect.width() - 4, entry.top()));
    }
    std::unique_ptr<QWidget> Picture() const
    {
        auto label = std::make_unique<QLabel>();
        label->setPixmap(m_picture);
        label->setFixedSize(m_picture.size());
        return label;
    }
    // The point below a main menu entry.
    QPoint Below(QMenu &menu) const
    {
        const QRect title = m_page.MenuBar()->actionGeometry(menu.menuAction());
        return m_page.MenuBar()->mapTo(&m_page, title.bottomLeft());
    }

private:
    // The picture grows where a menu reaches beyond the page.
    void Grow(const QRect &rect)
    {
        // QRect's right and bottom are the last pixels inside, hence the + 1: a menu ending at row
        // 723 makes a picture of 1000 x 640 into 1000 x 724. Growth is to the right and down only,
        // so rectangles answered earlier stay valid.
        const QSize size = m_picture.size().expandedTo(QSize(rect.right() + 1, rect.bottom() + 1));
        if (size == m_picture.size())
            return;
        QPixmap bigger(size);
        bigger.fill(Qt::white);
        QPainter(&bigger).drawPixmap(0, 0, m_picture);
        m_picture = bigger;
    }

    TDataEditorFrm &m_page;
    QPixmap m_picture;
};

QMenu *MainMenu(TDataEditorFrm &page, int index)
{
    return page.MenuBar()->actions().at(index)->menu();
}

// The caption must match the entry's text exactly, any & included; null when no entry with a
// submenu has it.
QMenu *Submenu(QMenu &menu, const QString &caption)
{
    for (QAction *action : menu.actions())
        if (action->menu() && action->text() == caption)
            return action->menu();
    return nullptr;
}

std::unique_ptr<QWidget> FileMenuPicture(const QString &submenuCaption)
{
    std::unique_ptr<TDataEditorFrm> page = SamplePage(qdBase);
    page->show();
    TOpenMenuPicture picture(*page);
    QMenu *file = MainMenu(*page, 0);
    const QRect fileRect = picture.Draw(*file, picture.Below(*file));
    picture.DrawSubmenu(*file, fileRect, *Submenu(*file, submenuCaption));
    return picture.Picture();
}

std::unique_ptr<QWidget> DataMenuPicture(TQDData kind)
{
    std::unique_ptr<TDataEditorFrm> page = SamplePage(kind);
    page->show();
    TOpenMenuPicture picture(*page);
    QMenu *data = MainMenu(*page, 2);
    picture.Draw(*data, picture.Below(*data));
    return picture.Picture();
}

std::unique_ptr<QWidget> EditMenuPicture()
{
    std::unique_ptr<TDataEditorFrm> page = SamplePage(qdPoint);
    page->show();
    TOpenMenuPicture picture(*page);
    QMenu *edit = MainMenu(*page, 1);
    const QRect editRect = picture.Draw(*edit, picture.Below(*edit));
    QMenu *columns = Submenu(*edit, QStringLiteral("Columns"));
    const QRect columnsRect = picture.DrawSubmenu(*edit, editRect, *columns);
    picture.DrawSubmenu(*columns, columnsRect, *Submenu(*columns, QStringLiteral("Math")));
    return picture.Picture();
}

std::unique_ptr<QWidget> GridPopupPicture(TQDData kind)
{
    std::unique_ptr<TDataEditorFrm> page = SamplePage(kind);
    page->show();
    TOpenMenuPicture picture(*page);
    TBaseGrid *grid = nullptr;
    page->GetActiveGrid(grid);
    // The popup opens at a fixed point inside the grid, turned into page coordinates; without an
    // active grid the same numbers count from the page's corner.
    const QPoint at = grid ? grid->mapTo(page.get(), QPoint(120, 60)) : QPoint(120, 60);
    QMenu *popup = page->GridPopup();
    const QRect popupRect = picture.Draw(*popup, at);
    // The entry is looked up with its & here, and a hidden one has no place in the drawn popup to
    // put a submenu beside.
    if (QMenu *columns = Submenu(*popup, QStringLiteral("Co&lumns")); columns && columns->menuAction()->isVisible())
        picture.DrawSubmenu(*popup, popupRect, *columns);
    return picture.Picture();
}

}  // namespace

TEditorScreenList EditorCommandScreens(const QString &)
{
    TEditorScreenList screens;
    screens.emplace_back(QStringLiteral("DataEditor-FileMenu-Import"), FileMenuPicture(QStringLiteral("Import")));
    screens.emplace_back(QStringLiteral("DataEditor-FileMenu-Export"), FileMenuPicture(QStringLiteral("Export")));
    screens.emplace_back(QStringLiteral("DataEditor-EditMenu"), EditMenuPicture());
    screens.emplace_back(QStringLiteral("DataEditor-DataMenu-Lithology"), DataMenuPicture(qdLithology));
    screens.emplace_back(QStringLiteral("DataEditor-DataMenu-EditNote"), DataMenuPicture(qdNote));
    screens.emplace_back(QStringLiteral("DataEditor-GridPopup-Point"), GridPopupPicture(qdPoint));
    screens.emplace_back(QStringLiteral("DataEditor-GridPopup-EditText"), GridPopupPicture(qdText));

    // The tool bar on the left of the editor, on a grid page.
    screens.emplace_back(QStringLiteral("DataEditor-ToolBar"), SamplePage(qdLithology));
    return screens;
}
