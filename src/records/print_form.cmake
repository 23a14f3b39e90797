# Printed order form: staging and sent rule (logic), the layout drawn on any
# paged device (QtGui), and the print preview (QtWidgets, ui/).
add_library(kepo_print_form STATIC
  ${CMAKE_CURRENT_LIST_DIR}/print_form.cpp
  ${CMAKE_CURRENT_LIST_DIR}/print_form.h)
target_link_libraries(kepo_print_form PUBLIC kepo_records kepo_platform kepo_localization_text Qt6::Core Qt6::Sql)

add_library(kepo_order_form_layout STATIC
  ${CMAKE_CURRENT_LIST_DIR}/order_form_layout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/order_form_layout.h)
target_link_libraries(kepo_order_form_layout PUBLIC kepo_print_form Qt6::Gui)

add_library(kepo_order_preview STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ui/order_preview.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui/order_preview.h)
target_link_libraries(kepo_order_preview PUBLIC kepo_order_form_layout kepo_platform_widgets Qt6::Widgets Qt6::PrintSupport)

# Report layouts, one per report language, next to the programs' data.
foreach(_lang DEU ENG ITA ESN PLK)
  configure_file(${CMAKE_SOURCE_DIR}/resources/reports/KEPO-${_lang}.rav ${CMAKE_BINARY_DIR}/bin/DATA/KEPO-${_lang}.rav COPYONLY)
endforeach()
