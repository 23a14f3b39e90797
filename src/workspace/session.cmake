# The fitting workflow and the page display rules (QtCore only): the object
# the main window, the kepo command and the tests drive.
add_library(kepo_fitting_session STATIC
  ${CMAKE_CURRENT_LIST_DIR}/fitting_session.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fitting_session.h
  ${CMAKE_CURRENT_LIST_DIR}/page_display.cpp
  ${CMAKE_CURRENT_LIST_DIR}/page_view.h
  ${CMAKE_CURRENT_LIST_DIR}/model/page_controls.h)
target_link_libraries(kepo_fitting_session PUBLIC
  kepo_model kepo_engine kepo_handover kepo_platform kepo_localization_text Qt6::Core)
