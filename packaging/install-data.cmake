# Installs the seed data folder and the shipped skins beside the help. The
# names come from the asset generator (layout.cmake), which takes them from
# the programs' own code.
include("${KIRIMO_LAYOUT_FILE}")
# file(INSTALL) puts DESTDIR in front of an absolute destination itself.
set(_prog "${CMAKE_INSTALL_PREFIX}/${KIRIMO_SHARE_DIR}")
set(_data "${_prog}/${KIRIMO_DATA_FOLDER_NAME}")
foreach(_name IN LISTS KIRIMO_SEED_FILE_NAMES)
  if(_name STREQUAL KIRIMO_SETTINGS_FILE_NAME)
    # A settings file someone edited in place is kept by a second install.
    if(NOT EXISTS "$ENV{DESTDIR}${_data}/${_name}")
      file(INSTALL "${KIRIMO_DEFAULTS_DIR}/${_name}" DESTINATION "${_data}")
    endif()
  else()
    file(INSTALL "${KIRIMO_STAGE_DIR}/${KIRIMO_DATA_FOLDER_NAME}/${_name}" DESTINATION "${_data}")
  endif()
endforeach()
foreach(_skin IN LISTS KIRIMO_SHIPPED_SKINS)
  file(INSTALL "${KIRIMO_STAGE_DIR}/${KIRIMO_SKIN_ROOT_NAME}/${_skin}"
    DESTINATION "${_prog}/${KIRIMO_SKIN_ROOT_NAME}")
endforeach()
