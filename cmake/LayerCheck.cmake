# Keeps the layers in order (common <- engine <- settings, export <- app <-
# ui, cli; tuning beside the programs).
#
# 1. Link: each layer library is linked whole into a small program together
#    with the layers it may use and nothing else, so a call into a layer
#    above it fails the build with an undefined reference.
# 2. Includes: the test layer_includes reads every source of each layer and
#    fails on an #include "folder/..." of a folder the layer may not use.

set(QV_LAYER_CHECK_DIR ${CMAKE_BINARY_DIR}/layercheck)
file(WRITE ${QV_LAYER_CHECK_DIR}/main.cpp "int main() { return 0; }\n")
foreach(layer common engine settings export tuning app)
  if(TARGET quorvane_${layer})
    add_executable(layercheck_${layer} ${QV_LAYER_CHECK_DIR}/main.cpp)
    target_link_libraries(layercheck_${layer} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,quorvane_${layer}>")
    set_target_properties(layercheck_${layer} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${QV_LAYER_CHECK_DIR})
  endif()
endforeach()

add_test(NAME layer_includes
         COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
                 -P ${PROJECT_SOURCE_DIR}/cmake/CheckLayerIncludes.cmake)
