include_guard(GLOBAL)

# lumenfold_add_bundle_resources(<module target> <description file> [TARGET <name>])
# Puts the images lumenfold-art draws (each at scale 1 and 2) and a copy of
# the editor description into the bundle's Contents/Resources, as a target
# (<module>_resources unless named) that the module depends on, so every
# build of the bundle has them. <module target> is one made by
# lumenfold_add_vst3_module, or a module naming its resource folder in its
# LUMENFOLD_RESOURCE_DIR property (an LV2 window module).
function(lumenfold_add_bundle_resources module description)
  cmake_parse_arguments(ARG "" "TARGET" "" ${ARGN})
  if(NOT ARG_TARGET)
    set(ARG_TARGET ${module}_resources)
  endif()
  get_target_property(bundle_dir ${module} LUMENFOLD_BUNDLE_DIR)
  if(NOT bundle_dir)
    message(FATAL_ERROR "lumenfold_add_bundle_resources: ${module} is not a bundle of lumenfold_add_vst3_module")
  endif()
  get_target_property(resources ${module} LUMENFOLD_RESOURCE_DIR)
  if(NOT resources)
    set(resources "${bundle_dir}/Contents/Resources")
  endif()

  # The names lumenfold-art writes; listed so a deleted image is drawn again.
  set(art knob knob-small switch-2 switch-3 switch-4 bypass)
  set(images)
  foreach(name IN LISTS art)
    list(APPEND images ${resources}/${name}.png ${resources}/${name}@2x.png)
  endforeach()
  add_custom_command(OUTPUT ${images}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${resources}
    COMMAND lumenfold-art ${resources}
    DEPENDS lumenfold-art
    COMMENT "Drawing the editor's images into ${resources}"
    VERBATIM)

  get_filename_component(description_name ${description} NAME)
  add_custom_command(OUTPUT ${resources}/${description_name}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${resources}
    COMMAND ${CMAKE_COMMAND} -E copy ${description} ${resources}/${description_name}
    DEPENDS ${description}
    VERBATIM)

  add_custom_target(${ARG_TARGET} DEPENDS ${images} ${resources}/${description_name})
  add_dependencies(${module} ${ARG_TARGET})
endfunction()
