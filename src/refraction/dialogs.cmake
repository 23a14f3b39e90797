# Refraction dialogs: the field framework and the logic of the four dialogs
# (QtCore, no widgets), then their window classes.
add_library(kepo_refraction_logic STATIC
  ${CMAKE_CURRENT_LIST_DIR}/form_model.cpp
  ${CMAKE_CURRENT_LIST_DIR}/refraction_dialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bref_logic.cpp
  ${CMAKE_CURRENT_LIST_DIR}/overrefraction_logic.cpp
  ${CMAKE_CURRENT_LIST_DIR}/soft_logic.cpp)
target_link_libraries(kepo_refraction_logic PUBLIC kepo_numtext kepo_optics kepo_localization_text kepo_platform Qt6::Core)

add_library(kepo_refraction_ui STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ui/refraction_form.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui/refraction_form.h
  ${CMAKE_CURRENT_LIST_DIR}/ui/bref_form.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui/bref_form.h
  ${CMAKE_CURRENT_LIST_DIR}/ui/overrefraction_forms.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui/overrefraction_forms.h
  ${CMAKE_CURRENT_LIST_DIR}/ui/bref_wlsph_form.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui/bref_wlsph_form.h)
target_link_libraries(kepo_refraction_ui PUBLIC kepo_refraction_logic kepo_localization kepo_platform_widgets Qt6::Widgets)
