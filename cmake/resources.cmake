# Copies the hand-written resources (LevelInfo.plist, settings) into the built
# resources folder. The generated art and sound pack adds itself to mg_resources.
file(GLOB MG_STATIC_RESOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/*)
set(MG_STATIC_RESOURCE_OUTPUTS)
foreach(f ${MG_STATIC_RESOURCES})
  get_filename_component(_n ${f} NAME)
  add_custom_command(OUTPUT ${MG_RESOURCE_DIR}/${_n}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${MG_RESOURCE_DIR}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${f} ${MG_RESOURCE_DIR}/${_n}
    DEPENDS ${f})
  list(APPEND MG_STATIC_RESOURCE_OUTPUTS ${MG_RESOURCE_DIR}/${_n})
endforeach()
add_custom_target(mg_resources ALL DEPENDS ${MG_STATIC_RESOURCE_OUTPUTS})
# Written by the pack generator when the pack is complete.
set(MG_ASSETPACK_STAMP ${MG_RESOURCE_DIR}/.assetpack.stamp)

# mg_needs_resources(target): the target's program reads the built resources
# when it runs. Its link waits for them, so a program that is built finds them;
# its objects do not, so they compile while the pack is generated. With Ninja
# the link step depends on the resource files themselves (relinking when the
# pack is regenerated); other generators wait for the whole resource target.
# Wired at the end of the configuration, when the pack's target is known.
function(mg_needs_resources target)
  set_property(GLOBAL APPEND PROPERTY MG_NEEDS_RESOURCES ${target})
endfunction()

function(mg_wire_resource_users)
  get_property(_users GLOBAL PROPERTY MG_NEEDS_RESOURCES)
  set(_files ${MG_STATIC_RESOURCE_OUTPUTS})
  if(TARGET mg_assetpack)
    list(APPEND _files ${MG_ASSETPACK_STAMP})
  endif()
  foreach(t ${_users})
    if(CMAKE_GENERATOR MATCHES "Ninja")
      set_property(TARGET ${t} APPEND PROPERTY LINK_DEPENDS ${_files})
    else()
      add_dependencies(${t} mg_resources)
    endif()
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL mg_wire_resource_users)
