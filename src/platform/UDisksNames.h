#pragma once

#include <QString>

// Names of the UDisks2 service on the system bus: its objects and interfaces.
namespace th::udisks {

inline const QString kService = QStringLiteral("org.freedesktop.UDisks2");
inline const QString kRootPath = QStringLiteral("/org/freedesktop/UDisks2");
inline const QString kManagerPath = QStringLiteral("/org/freedesktop/UDisks2/Manager");
// The object path of "no object" (a block without a drive).
inline const QString kNoObject = QStringLiteral("/");

inline const QString kManagerInterface = QStringLiteral("org.freedesktop.UDisks2.Manager");
inline const QString kBlockInterface = QStringLiteral("org.freedesktop.UDisks2.Block");
inline const QString kFilesystemInterface = QStringLiteral("org.freedesktop.UDisks2.Filesystem");
inline const QString kDriveInterface = QStringLiteral("org.freedesktop.UDisks2.Drive");
inline const QString kLoopInterface = QStringLiteral("org.freedesktop.UDisks2.Loop");
inline const QString kSwapspaceInterface = QStringLiteral("org.freedesktop.UDisks2.Swapspace");
inline const QString kObjectManagerInterface = QStringLiteral("org.freedesktop.DBus.ObjectManager");
inline const QString kPropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");

} // namespace th::udisks
