# Copies the hand-written resources (LevelInfo.plist, settings) into the built
# resources folder. The generated art and sound pack adds itself to mg_resources.
file(GLOB MG_STATIC_RESOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/*)
set(_copied)
foreach(f ${MG_STATIC_RESOURCES})
  get_filename_component(_n ${f} NAME)
  add_custom_command(OUTPUT ${MG_RESOURCE_DIR}/${_n}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${MG_RESOURCE_DIR}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${f} ${MG_RESOURCE_DIR}/${_n}
    DEPENDS ${f})
  list(APPEND _copied ${MG_RESOURCE_DIR}/${_n})
endforeach()
add_custom_target(mg_resources ALL DEPENDS ${_copied})
