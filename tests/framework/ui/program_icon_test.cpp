// The programs' own icon: drawn from the shared scalable picture at every size, and used by
// every window, child windows included.
#include "framework/ui/ProgramIcon.h"
#include "support/QtApplicationEnvironment.h"

#include <QIcon>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace vn {
namespace {

// Opaque pixels: a picture that drew nothing has none.
int opaquePixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) > 200 ? 1 : 0;
    return count;
}

TEST(ProgramIconTest, DrawnSharpAtEverySizeWithRoundedTransparentCorners) {
    const QIcon icon = programIcon();
    ASSERT_FALSE(icon.isNull());
    for (int size : {16, 32, 48, 256}) {
        const QImage image =
            icon.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(image.size(), QSize(size, size)) << size;
        EXPECT_GT(opaquePixels(image), size * size / 2) << size << ": the door fills the icon";
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << size << ": rounded corner";
        // The padlock is drawn in gold on the blue door.
        const QColor middle = image.pixelColor(size / 2, size * 3 / 4);
        EXPECT_GT(middle.red(), middle.blue()) << size;
    }
}

TEST(ProgramIconTest, ChildWindowsShowItInsteadOfTheToolkitLogo) {
    QMdiArea area;
    auto* child = area.addSubWindow(new QWidget);
    const QImage before = child->windowIcon().pixmap(32, 32).toImage();
    useProgramIcon();
    const QImage ours = programIcon().pixmap(32, 32).toImage();
    EXPECT_NE(before, ours);
    EXPECT_EQ(QApplication::windowIcon().pixmap(32, 32).toImage(), ours);
    auto* later = area.addSubWindow(new QWidget);
    EXPECT_EQ(later->windowIcon().pixmap(32, 32).toImage(), ours);
    EXPECT_EQ(child->windowIcon().pixmap(32, 32).toImage(), ours);
}

} // namespace
} // namespace vn
