# Precompiled headers for the heavy headers that most files of a target
# include (Qt, GoogleTest): each is parsed once per target instead of once per
# file. On for gcc only: the clang configuration is the one clang-tidy reads,
# and there every file must parse as written, so a file that forgets an
# include still fails there.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    set(precompiled_headers_default ON)
else()
    set(precompiled_headers_default OFF)
endif()
option(THSERVICE_PRECOMPILED_HEADERS "Precompile the heavy Qt and GoogleTest headers" ${precompiled_headers_default})

# What the logic library's files include most.
set(THSERVICE_CORE_HEADERS
    <QByteArray> <QDate> <QDateTime> <QDir> <QFile> <QFileInfo> <QList> <QLocale>
    <QString> <QStringList> <QTextStream>
    <algorithm> <cstdint> <functional> <memory> <optional> <vector>)
# The windows' files add the widgets they are built of.
set(THSERVICE_WIDGET_HEADERS
    ${THSERVICE_CORE_HEADERS}
    <QApplication> <QGridLayout> <QGroupBox> <QHBoxLayout> <QLabel> <QLineEdit> <QPushButton>
    <QVBoxLayout> <QWidget>)
# Every test file includes GoogleTest; the window tests add QTest and widgets.
set(THSERVICE_TEST_HEADERS
    ${THSERVICE_WIDGET_HEADERS}
    <QProcess> <QTemporaryDir> <QTest> <gtest/gtest.h>)

function(thservice_precompile_headers target)
    if(THSERVICE_PRECOMPILED_HEADERS)
        target_precompile_headers(${target} PRIVATE ${ARGN})
    endif()
endfunction()

# Targets with the same flags share one precompiled header.
function(thservice_reuse_precompiled_headers target from)
    if(THSERVICE_PRECOMPILED_HEADERS)
        target_precompile_headers(${target} REUSE_FROM ${from})
    endif()
endfunction()
