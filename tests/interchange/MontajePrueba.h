#pragma once
// A small file system mounted over a folder for one test (root only): "size=64k" fills after a
// few kilobytes, "ro" cannot be written at all, whoever writes. Unmounted when the object goes;
// montado() is false where mounting is not allowed, and the test then leaves that case out.

#include <QProcess>
#include <QString>
#include <QStringList>

namespace Pruebas {

class Montaje {
public:
    Montaje(const QString& dir, const QString& opciones) : dir_(dir)
    {
        montado_ = QProcess::execute(QStringLiteral("mount"),
                                     {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"), opciones,
                                      QStringLiteral("tmpfs"), dir})
                   == 0;
    }
    ~Montaje()
    {
        if (montado_)
            QProcess::execute(QStringLiteral("umount"), {dir_});
    }
    Montaje(const Montaje&) = delete;
    Montaje& operator=(const Montaje&) = delete;
    bool montado() const { return montado_; }

private:
    QString dir_;
    bool montado_ = false;
};

} // namespace Pruebas
