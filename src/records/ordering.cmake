# Ordering: the order view dialog's logic, the order sheet's logic and the
# transmissions (QtCore, no widgets), then their window classes.
add_library(kepo_ordering STATIC
  ${CMAKE_CURRENT_LIST_DIR}/order_view_logic.cpp
  ${CMAKE_CURRENT_LIST_DIR}/order_view_logic.h
  ${CMAKE_CURRENT_LIST_DIR}/order_sheet_logic.cpp
  ${CMAKE_CURRENT_LIST_DIR}/order_sheet_logic.h
  ${CMAKE_CURRENT_LIST_DIR}/order_transmission.cpp
  ${CMAKE_CURRENT_LIST_DIR}/order_transmission.h)
target_link_libraries(kepo_ordering PUBLIC kepo_records kepo_print_form kepo_refraction_logic kepo_localization_text kepo_platform Qt6::Core)

add_library(kepo_ordering_ui STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ui/order_view_form.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui/order_view_form.h
  ${CMAKE_CURRENT_LIST_DIR}/ui/aux_dialogs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui/aux_dialogs.h)
target_link_libraries(kepo_ordering_ui PUBLIC kepo_ordering kepo_order_preview kepo_refraction_ui kepo_platform_widgets Qt6::Widgets)
