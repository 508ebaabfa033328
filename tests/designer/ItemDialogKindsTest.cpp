// Every design item kind has a property dialog of its own: every item of
// every shipped sample design opens it by a double click in the design
// window, and a new item of any kind opens it through Edit Item.

#include "ItemDialogTestSupport.h"

#include "design/ldBodyObjs.h"
#include "designer/ui/GenericItemDlg.h"
#include "designer/ui/SectionSurface.h"

#include <QTest>

namespace {

class ItemDialogKindsTest : public ItemDialogTest {
protected:
    static TDesigner SectionOf(TLocId loc)
    {
        switch (loc) {
        case liHeaderR:
            return dTitle;
        case liHeader1:
            return dHeader1;
        case liHeader2:
            return dHeader2;
        case liFooter1:
            return dFooter1;
        case liFooter2:
            return dFooter2;
        default:
            return dBody;
        }
    }
    // The class of the property dialog that opens while act runs (closed
    // again at once), or an empty text when none opens.
    QString DialogOpenedBy(const std::function<void()> &act)
    {
        QString opened;
        QTimer::singleShot(0, [&opened] {
            if (auto *dialog = qobject_cast<TPropertyDialog *>(QApplication::activeModalWidget())) {
                opened = QString::fromLatin1(dialog->metaObject()->className());
                dialog->CloseBtn->click();
            }
        });
        act();
        QCoreApplication::processEvents();
        return opened;
    }
};

TEST_F(ItemDialogKindsTest, EveryItemOfEverySampleOpensItsOwnDialogByDoubleClick)
{
    // Two presses on one item always count as a double click here.
    window->Controller().TickCount = [] { return uint32_t(500000); };
    for (const char *sample : {"DeepWell1.LDFX8", "Geotechnical1.LDFX8", "Lithology1.LDFX8"}) {
        OpenSample(QString::fromLatin1(sample));
        const std::vector<TldBase *> items(window->OList().begin(), window->OList().end());
        for (TldBase *item : items) {
            SCOPED_TRACE(std::string(sample) + ": " + DesignTypeName(item->ldID).toStdString() + " " +
                         item->EntName.toStdString());
            const TDesigner section = SectionOf(item->LocID);
            window->Set_Designer(section);
            TSectionSurface *surface = window->Surface(section);
            ASSERT_NE(surface, nullptr);
            const TRect r = item->GetScreenBounds();
            const QPoint centre((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
            const QString opened = DialogOpenedBy([surface, centre] {
                QTest::mouseClick(surface, Qt::LeftButton, {}, centre);
                QTest::mouseClick(surface, Qt::LeftButton, {}, centre);
            });
            EXPECT_FALSE(opened.isEmpty());
            EXPECT_NE(opened, QStringLiteral("TGenericItemDlg"));
        }
    }
}

TEST_F(ItemDialogKindsTest, EveryKindWithAnItemClassHasItsOwnDialog)
{
    for (int k = 0; k < DesignTypeCount; ++k) {
        const DesignType kind = DesignType(k);
        if (!ItemClassOf(kind).Create)
            continue;
        SCOPED_TRACE(DesignTypeName(kind).toStdString());
        const bool body = dynamic_cast<TldBody *>(CreateItemOfKind(kind, nullptr, nullptr, liBody).get()) != nullptr;
        TldBase &item =
            body ? AddItem(kind, liBody, {4000, 0, 5000, 0}) : AddItem(kind, liHeader1, {500, 100, 2500, 600});
        const QString opened = DialogOpenedBy([this, &item] { Controller().ModifyProperties(item); });
        EXPECT_FALSE(opened.isEmpty());
        EXPECT_NE(opened, QStringLiteral("TGenericItemDlg"));
    }
}

}  // namespace
