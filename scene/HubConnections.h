#pragma once
// The signal hub's connection types, declared only. A class that keeps the
// connections it made in a std::vector member (whose element type may be
// incomplete where the class is declared) needs no more in its header, so
// the many units that include such a header do not parse boost's signal
// machinery; the class's own source, which fills and destroys the vector,
// includes <boost/signals2/connection.hpp>.

namespace boost::signals2 {
class connection;
class scoped_connection;
} // namespace boost::signals2
