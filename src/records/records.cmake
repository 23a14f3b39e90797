# Fitting-record store and order database (QtCore, QtSql, QtXml; no widgets).
add_library(kepo_records STATIC
  ${CMAKE_CURRENT_LIST_DIR}/data_packet.cpp
  ${CMAKE_CURRENT_LIST_DIR}/data_packet.h
  ${CMAKE_CURRENT_LIST_DIR}/kepo_dm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/kepo_dm.h
  ${CMAKE_CURRENT_LIST_DIR}/order_database.cpp
  ${CMAKE_CURRENT_LIST_DIR}/order_database.h
  ${CMAKE_CURRENT_LIST_DIR}/records.qrc)
target_link_libraries(kepo_records PUBLIC kepo_platform kepo_localization_text kepo_numtext
                      Qt6::Core Qt6::Sql Qt6::Xml)
