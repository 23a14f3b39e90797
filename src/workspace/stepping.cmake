# Parameter stepping and coupling rules of the family pages (standard library
# and engine only).
add_library(kepo_stepping STATIC
  ${CMAKE_CURRENT_LIST_DIR}/stepping.cpp
  ${CMAKE_CURRENT_LIST_DIR}/stepping.h)
target_link_libraries(kepo_stepping PUBLIC kepo_model kepo_engine kepo_numtext)
set_target_properties(kepo_stepping PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
