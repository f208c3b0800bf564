#include "common/ui/Images.h"

#include "common/constant.h"

#include <QAbstractButton>
#include <QDir>
#include <QImageReader>
#include <QToolButton>

#include <cstdio>

namespace publicMethods {

QPixmap loadImage(const QString& programDir, const QString& fileName, QAbstractButton* control) {
    const QString path =
        QDir(programDir)
            .filePath(QString::fromUtf8(constant::STR_IMAGES_DIR.data(), constant::STR_IMAGES_DIR.size()) +
                      QLatin1Char('/') + fileName);
    QImageReader reader(path);
    const QImage image = reader.read();
    if (image.isNull()) {
        std::printf("%s\n%s\n", reader.errorString().toUtf8().constData(), path.toUtf8().constData());
        std::fflush(stdout);
        return {};
    }
    QPixmap pixmap = QPixmap::fromImage(image);
    if (control) {
        control->setIcon(QIcon(pixmap));
        control->setIconSize(pixmap.size());
        if (auto* tool = qobject_cast<QToolButton*>(control))
            tool->setToolButtonStyle(Qt::ToolButtonIconOnly);
        else
            control->setText(QString());
    }
    return pixmap;
}

} // namespace publicMethods
