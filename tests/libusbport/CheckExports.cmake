# Checks that the shared library exports exactly the device classes and the
# libusb entry points that programs call through it.
#   cmake -DLIBRARY=<path> -P CheckExports.cmake
find_program(NM nm REQUIRED)
find_program(CXXFILT c++filt REQUIRED)
execute_process(COMMAND ${NM} -D --defined-only ${LIBRARY}
                COMMAND ${CXXFILT}
                OUTPUT_VARIABLE symbols RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIBRARY}")
endif()

set(libusb_functions
  libusb_init libusb_exit libusb_has_capability libusb_hotplug_register_callback
  libusb_hotplug_deregister_callback libusb_handle_events_timeout_completed
  libusb_get_device_list libusb_free_device_list libusb_get_device_descriptor
  libusb_get_config_descriptor libusb_free_config_descriptor libusb_get_bus_number
  libusb_get_port_number libusb_get_port_numbers libusb_get_device_address)

string(REPLACE "\n" ";" lines "${symbols}")
set(seen_libusb)
set(stray)
foreach(line IN LISTS lines)
  # "<address> <type> <name>"
  if(NOT line MATCHES "^[0-9a-fA-F]+ [A-Za-z] (.+)$")
    continue()
  endif()
  set(name "${CMAKE_MATCH_1}")
  if(name MATCHES "^libusb_")
    list(APPEND seen_libusb "${name}")
  elseif(NOT name MATCHES "^(QUsb|QUsbDevice|QUsbEndpoint|QUsbDeviceInfo)::"
         AND NOT name MATCHES "^(vtable|typeinfo|typeinfo name) for (QUsb|QUsbDevice|QUsbEndpoint|QUsbDeviceInfo|QUsb::Id|QUsb::Config)$")
    list(APPEND stray "${name}")
  endif()
endforeach()

list(SORT seen_libusb)
set(expected ${libusb_functions})
list(SORT expected)
if(NOT seen_libusb STREQUAL expected)
  message(FATAL_ERROR "libusb exports differ.\n expected: ${expected}\n found: ${seen_libusb}")
endif()
if(stray)
  message(FATAL_ERROR "unexpected exports: ${stray}")
endif()

# The classes' entry points the program uses are all there.
foreach(wanted
    "QUsb::findDevices(unsigned short, unsigned short, unsigned char)"
    "QUsb::getDeviceInfo(QString const&, bool*)"
    "QUsb::buildDeviceId(unsigned short, unsigned short, unsigned char, QString const&, unsigned char, QString const&)"
    "QUsb::parseDeviceId(QString const&, unsigned short&, unsigned short&, unsigned char&, unsigned char&, unsigned char&, QString&)"
    "QUsb::Id::Id(unsigned short, unsigned short, unsigned char, unsigned char, unsigned char, unsigned char)"
    "QUsb::Config::Config(unsigned char, unsigned char, unsigned char)"
    "QUsbDeviceInfo::isValid() const"
    "QUsbDevice::open()"
    "QUsbEndpoint::QUsbEndpoint(QUsbDevice*, QUsbEndpoint::Type, unsigned char)"
    "QUsb::staticMetaObject")
  string(FIND "${symbols}" "${wanted}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "missing export: ${wanted}")
  endif()
endforeach()
message(STATUS "libusbport exports: ${CMAKE_CURRENT_LIST_DIR} ok")
