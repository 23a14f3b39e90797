# Parameter stepping and coupling rules of the family pages (standard library
# and engine only).
add_library(kepo_stepping STATIC
  ${CMAKE_CURRENT_LIST_DIR}/stepping.cpp
  ${CMAKE_CURRENT_LIST_DIR}/stepping.h)
target_link_libraries(kepo_stepping PUBLIC kepo_model kepo_engine kepo_numtext)
set_target_properties(kepo_stepping PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)

# The rules bound to the fitting session (QtCore only).
add_library(kepo_session_stepping STATIC
  ${CMAKE_CURRENT_LIST_DIR}/session_stepping.cpp
  ${CMAKE_CURRENT_LIST_DIR}/session_stepping.h)
target_link_libraries(kepo_session_stepping PUBLIC kepo_fitting_session kepo_stepping kepo_localization_text Qt6::Core)
