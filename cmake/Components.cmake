# The source folders the build is made of, its components, in the order they are read: the
# platform stand-ins, the framework, the models, the bridge, the hosts, the build tools.
# KELVO_COMPONENTS names those to build (empty: every one); a name that is not among them stops
# the configure. KELVO_SELECTED_COMPONENTS holds the selection in this order.
#
# What a folder leaves out for want of another component it decides from the selection, with
# kelvo_component_selected or the facts below, never from whether a file, a target or a
# function happens to exist: a folder or file the build reads and cannot find is an error.
set(KELVO_KNOWN_COMPONENTS
  testing
  platform/corefoundation
  platform/audiotoolbox
  platform/ausdk
  platform/appkit
  platform/aaxsdk
  framework/unit
  framework/editor
  models
  aax
  hosts
  tools)

list(JOIN KELVO_KNOWN_COMPONENTS ", " kelvo_known_components_text)
foreach(component IN LISTS KELVO_COMPONENTS)
  if(NOT component IN_LIST KELVO_KNOWN_COMPONENTS)
    message(FATAL_ERROR "KELVO_COMPONENTS: no component '${component}'; "
      "the components are ${kelvo_known_components_text}")
  endif()
endforeach()

set(KELVO_SELECTED_COMPONENTS "")
foreach(component IN LISTS KELVO_KNOWN_COMPONENTS)
  if(NOT KELVO_COMPONENTS OR component IN_LIST KELVO_COMPONENTS)
    list(APPEND KELVO_SELECTED_COMPONENTS ${component})
  endif()
endforeach()

# kelvo_component_selected(<variable> <component>...)
#
# Sets <variable> to TRUE when every named component is in this build, else FALSE. A name that
# is no component stops the configure, so that a misspelt guard cannot leave a piece out.
function(kelvo_component_selected variable)
  set(selected TRUE)
  foreach(component IN LISTS ARGN)
    if(NOT component IN_LIST KELVO_KNOWN_COMPONENTS)
      message(FATAL_ERROR "kelvo_component_selected: no component '${component}'; "
        "the components are ${kelvo_known_components_text}")
    endif()
    if(NOT component IN_LIST KELVO_SELECTED_COMPONENTS)
      set(selected FALSE)
    endif()
  endforeach()
  set(${variable} ${selected} PARENT_SCOPE)
endfunction()

# What several folders build on. Unit bundles: the unit framework on the Audio Unit SDK and the
# platform beneath it. Editors: the framework editor on AppKit, with the unit's state validation
# (user presets) from the unit framework.
kelvo_component_selected(KELVO_BUILDS_UNITS
  platform/corefoundation platform/audiotoolbox platform/ausdk framework/unit)
kelvo_component_selected(KELVO_BUILDS_EDITORS
  platform/corefoundation platform/audiotoolbox platform/ausdk framework/unit
  platform/appkit framework/editor)
