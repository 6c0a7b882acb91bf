# Included after every folder is added.
# Qt's and the standard library's headers are most of what each of our files compiles. Each
# library parses the ones it uses most once, into a precompiled header; the test programs that
# link a library reuse its header, so a test file compiles only itself.
option(KAVLO_PCH "Precompile the Qt headers" ON)
if(NOT KAVLO_PCH)
  return()
endif()

set(KAVLO_PCH_CORE
  <QByteArray> <QCoreApplication> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QList> <QLocale>
  <QMap> <QObject> <QSettings> <QString> <QStringList> <QVariant>
  <algorithm> <functional> <memory> <optional> <vector>)
set(KAVLO_PCH_GUI ${KAVLO_PCH_CORE}
  <QApplication> <QCheckBox> <QColor> <QGridLayout> <QHBoxLayout> <QHeaderView> <QImage>
  <QKeyEvent> <QLabel> <QLineEdit> <QMenu> <QMouseEvent> <QPainter> <QPainterPath> <QPixmap>
  <QPointer> <QPushButton> <QTimer> <QVBoxLayout> <QWidget>)

target_precompile_headers(kavlo_core PRIVATE ${KAVLO_PCH_CORE})
target_precompile_headers(kavlo_gui PRIVATE ${KAVLO_PCH_GUI})

# A header is reused only by a target compiled with the same options. Extra macros (Qt Test's,
# GoogleTest's) are fine as long as the precompiled headers do not test them, so no Qt Test header
# is precompiled.
function(kavlo_reuse_pch directory)
  get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(NOT type STREQUAL "EXECUTABLE")
      continue()
    endif()
    get_target_property(libraries ${target} LINK_LIBRARIES)
    if("kavlo_gui" IN_LIST libraries)
      target_precompile_headers(${target} REUSE_FROM kavlo_gui)
    elseif("kavlo_core" IN_LIST libraries)
      target_precompile_headers(${target} REUSE_FROM kavlo_core)
    endif()
  endforeach()
endfunction()

set(directories src tools/make_sample_data)
if(BUILD_TESTING)
  list(APPEND directories tests bench)
endif()
if(KAVLO_SANITIZE)
  list(APPEND directories fuzz)
endif()
foreach(directory ${directories})
  kavlo_reuse_pch(${PROJECT_SOURCE_DIR}/${directory})
endforeach()
