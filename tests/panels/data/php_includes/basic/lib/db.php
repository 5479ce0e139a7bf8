<?php
define('DB_HOST', 'localhost');
/** The connection. */
class Database {
    private $link;
    public $name = "x";
    protected static $count = 0;
    public function __construct($name) { $this->name = $name; $this->opened = true; }
    public function ok() { return $this->link !== null; }
    private function close() { foreach ($this->rows as $r) { unset($r); } }
}
function db_escape($text) { return addslashes($text); }
$connection = new Database("main");
?>
